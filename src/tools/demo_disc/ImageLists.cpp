#include "tools/demo_disc/ImageLists.h"

#include "tools/demo_disc/BannerGifs.h"
#include "tools/demo_disc/BmpBytes.h"
#include "tools/demo_disc/PanelArt.h"
#include "tools/demo_disc/TitleArt.h"
#include "tools/demo_disc/TopPanelArt.h"

namespace quendra::demodisc {

namespace {

constexpr TColor kFuchsia = 0xFF00FF;

PictureItemData item(std::string name, const QImage& image, Encoding encoding, bool transparent,
                     TColor key = kFuchsia) {
    PictureItemData data;
    data.name = std::move(name);
    data.picture = encodePicture(image, encoding);
    data.transparent = transparent;
    data.transparentColor = transparent ? key : 0;
    return data;
}

// The slider pictures came from many hands: some saved in true colour, some
// in 256 colours, some run-length encoded.
Encoding sliderEncoding(size_t index) {
    static constexpr Encoding kCycle[] = {Encoding::Bitmap24, Encoding::Bitmap8, Encoding::Bitmap24,
                                          Encoding::Bitmap8Rle};
    return kCycle[index % 4];
}

ImageListFile panelsList() {
    return {"engine/images/panels.dxg",
            {
                item("slidething", slideThing(), Encoding::Bitmap24, true),
                item("topslider", topSlider(), Encoding::Bitmap8, true),
                item("installnow", installButtonPicture(true), Encoding::Bitmap24, true),
                item("installnowB", installButtonPicture(false), Encoding::Bitmap24, true),
                item("viewreadme", viewReadmePicture(true), Encoding::Bitmap24, true),
                item("viewreadmeB", viewReadmePicture(false), Encoding::Bitmap24, true),
                item("printreadme", printReadmePicture(true), Encoding::Bitmap24, true),
                item("printreadmeB", printReadmePicture(false), Encoding::Bitmap24, true),
                item("PANEL_DEM", demoPanel(), Encoding::Bitmap24, false),
                item("PANEL_INFO", infoPanel(), Encoding::Bitmap24, true),
                item("PANEL_TOP2", oldTopPanel(), Encoding::Bitmap24, false),
                item("PANEL_BOT2", bottomPanel(), Encoding::Bitmap24, false),
            }};
}

ImageListFile sliderList(const Catalog& catalog) {
    ImageListFile list{"engine/images/slider.dxg", {}};
    for (size_t i = 0; i < catalog.titles.size(); ++i)
        list.items.push_back(
            item(catalog.titles[i].id, largePanel(catalog.titles[i]), sliderEncoding(i), true));
    // The spares carry no name, as pictures added later by the editor do.
    list.items.push_back(item("", nextMonthPanel(38), Encoding::Bitmap8Rle, true));
    list.items.push_back(item("", nextMonthPanel(38), Encoding::Dib8, true));
    return list;
}

ImageListFile thumbnailList(const Catalog& catalog) {
    ImageListFile list{"engine/images/slider2.dxg", {}};
    for (size_t i = 0; i < catalog.titles.size(); ++i)
        list.items.push_back(item(catalog.titles[i].id + "_s", thumbnail(catalog.titles[i]),
                                  sliderEncoding(i + 1), false));
    list.items.push_back(item("", nextMonthThumbnail(), Encoding::Bitmap8Rle, false));
    list.items.push_back(item("", nextMonthThumbnail(), Encoding::Bitmap24, false));
    return list;
}

ImageListFile topPanelsList() {
    return {"engine/images/top_panels.dxg",
            {
                item("panel_top_none", topPanelWithButtons(), Encoding::Bitmap24, false),
                item("panel_top_blank", topPanelBlank(), Encoding::Bitmap24, false),
            }};
}

// Stills of the advertising, kept for the page designers.
ImageListFile bannersList() {
    auto still = [](const GifAnimation& animation) { return toImage(animation.frames[0].image); };
    return {"engine/images/banners.dxg",
            {
                item("freeissue", still(freeIssueBar()), Encoding::Dib8, false),
                item("thunderbyte", still(thunderbyteBanner()), Encoding::Bitmap8Rle, false),
                item("gravlock", still(gravlockBanner()), Encoding::Bitmap24, false),
            }};
}

} // namespace

Picture encodePicture(const QImage& image, Encoding encoding) {
    switch (encoding) {
    case Encoding::Bitmap24:
        return bitmapPicture(bmp24(image));
    case Encoding::Bitmap8:
        return bitmapPicture(bmp8(quantise(image, Dither::Ordered)));
    case Encoding::Bitmap8Rle:
        return bitmapPicture(bmpRle8(quantise(image, Dither::None)));
    case Encoding::Dib8:
        return dibPicture(bmp8(quantise(image, Dither::Ordered)));
    }
    return {};
}

std::vector<ImageListFile> imageLists(const Catalog& catalog) {
    return {panelsList(), sliderList(catalog), thumbnailList(catalog), topPanelsList(),
            bannersList()};
}

} // namespace quendra::demodisc

/*
 * Renders a still of the menu screen at rest for one data slot, from the files of a built disc,
 * and saves it. It reads the disc data lines and four picture lists. It then paints onto the
 * background bitmap in the program's order: the slot's texts first, then the pictures that partly
 * cover them, the strip, the demo panel, the top panel and the banners' first GIF frames. The
 * result is cropped to the client area.
 */
#include "tools/demo_disc/Preview.h"

#include "common/DiscFiles.h"
#include "common/ScreenGeometry.h"
#include "common/Text.h"
#include "discdata/DiscData.h"
#include "formats/Picture.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gif_lib.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace quendra::demodisc {

namespace {

struct ListItem {
    std::string name;
    QImage image;
    bool transparent;
    QRgb key;
};

// Each picture becomes an opaque 32-bit image, with its pixel values masked by kPixelMask and
// given full alpha. The transparent colour keeps red in its low byte, so 0x00102030 becomes red
// 0x30, green 0x20, blue 0x10.
std::vector<ListItem> loadList(const fs::path& disc, const std::string& name) {
    std::vector<PictureItemData> items;
    readPictureCollection(readFileBytes(disc / "engine/images" / name, name), items);
    std::vector<ListItem> out;
    for (const PictureItemData& item : items) {
        const Picture& pic = item.picture;
        QImage image(pic.width(), pic.height(), QImage::Format_RGB32);
        const std::vector<Pixel>& pixels = pic.pixels();
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                image.setPixel(x, y,
                               0xFF000000u | (pixels[size_t(y) * pic.width() + x] & kPixelMask));
        TColor c = item.transparentColor;
        out.push_back({item.name, image, item.transparent,
                       qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)});
    }
    return out;
}

using Lists = std::vector<std::pair<std::string, std::vector<ListItem>>>;

// Runs a linear search over every list, but only items of the named file can match. A missing
// picture throws, so a wrong name stops the preview.
const ListItem& named(const Lists& lists, const std::string& list, const std::string& name) {
    for (const auto& [file, items] : lists)
        for (const ListItem& item : items)
            if (file == list && sameText(item.name, name))
                return item;
    throw std::runtime_error("no picture " + name + " in " + list);
}

// Copies a picture like the program's keyed rectangle copy.
void drawItem(QImage& screen, const ListItem& item, int left, int top,
              std::optional<QRgb> key = {}) {
    // A key passed in overrides the item's own key and turns keying on even for items not marked
    // transparent. Only the RGB bits are compared, so alpha never affects the match. Pixels that
    // fall outside the screen are skipped, so a picture may hang off any edge.
    const bool keyed = item.transparent || key;
    const QRgb k = (key ? *key : item.key) & 0xFFFFFF;
    for (int y = 0; y < item.image.height(); ++y)
        for (int x = 0; x < item.image.width(); ++x) {
            int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= screen.width() || sy >= screen.height())
                continue;
            QRgb p = item.image.pixel(x, y);
            if (keyed && (p & 0xFFFFFF) == k)
                continue;
            screen.setPixel(sx, sy, p);
        }
}

QImage firstGifFrame(const fs::path& file) {
    int error = 0;
    // Draws only the first frame, at its own offset on a black canvas of the logical screen size.
    // The frame's local colour map takes precedence over the global one. A failure to open or read
    // the file throws.
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK)
        throw std::runtime_error("cannot read " + file.string());
    QImage image(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    const SavedImage& frame = gif->SavedImages[0];
    const ColorMapObject* map =
        frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < frame.ImageDesc.Height; ++y)
        for (int x = 0; x < frame.ImageDesc.Width; ++x) {
            const GifColorType& c = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
            image.setPixel(frame.ImageDesc.Left + x, frame.ImageDesc.Top + y,
                           qRgb(c.Red, c.Green, c.Blue));
        }
    DGifCloseFile(gif, &error);
    return image;
}

QFont font(const char* family, int pixelSize, bool bold, bool italic = false) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void text(QPainter& p, int x, int y, const std::string& s, const QColor& colour) {
    p.setPen(colour);
    // y is the top of the line; adding the ascent gives the baseline. Disc text is Windows-1252
    // and is converted to UTF-8 before Qt sees it.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), QString::fromStdString(utf8From1252(s)));
}

} // namespace

void writePreview(const fs::path& disc, const fs::path& output, int slot) {
    const QColor orange(252, 118, 61);
    DiscDataList data(
        splitDiscDataLines(readFileBytes(disc / "engine/data/discdata.qdx", "discdata")));
    Lists cache;
    // The order matters: cache[1] and cache[2] are used below as the slider and thumbnail lists.
    for (const char* list : {"panels.dxg", "slider.dxg", "slider2.dxg", "top_panels.dxg"})
        cache.emplace_back(list, loadList(disc, list));
    auto panel = [&](const std::string& name) -> const ListItem& {
        return named(cache, "panels.dxg", name);
    };
    const std::vector<ListItem>& sliders = cache[1].second;
    const std::vector<ListItem>& thumbs = cache[2].second;

    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.load(QString::fromStdString((disc / "engine/images/mainbg.bmp").string()));
    screen = screen.convertToFormat(QImage::Format_RGB32);
    QPainter p(&screen);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Block text, tech support line, as the frame loop places them at rest.
    const int sy = kPanelOpenY;
    const int begin = data.FindLine(beginMarker(slot));
    const int end = data.FindLine(endMarker(slot));
    p.setFont(font("DejaVu Sans", 11, true, true));
    if (slot == 0) {
        // Slot 0 lists its lines from the fourth after the begin marker, each 19 pixels below the
        // last. The first line is at sy + 12 + 3 + 10 * 15 = sy + 165, the next at sy + 184.
        for (int i = begin + 3, extra = 3; i < end; ++i, extra += 4)
            text(p, 110, sy + 12 + extra + (i - begin + 7) * 15, data.at(i), Qt::white);
    } else {
        int first = begin + 10;
        // Other slots put the system requirements label at sy + 162, with its value at x 275. The
        // remaining lines start at sy + 180 and are 19 apart. The tech support label and its value
        // sit at sy + 135.
        text(p, 110, sy + 12 + 10 * 15, data.MarkerValue("*systemrequirements"), orange);
        p.setFont(font("DejaVu Sans", 11, true));
        text(p, 275, sy + 12 + 10 * 15, data.at(first), Qt::white);
        for (int i = first + 1, extra = 3; i < end; ++i, extra += 4)
            text(p, 110, sy + 12 + extra + (i - begin) * 15, data.at(i), Qt::white);
        p.setFont(font("DejaVu Sans", 11, true, true));
        text(p, 110, sy + 124 + 11, data.MarkerValue("*techsupport"), orange);
        p.setFont(font("DejaVu Sans", 11, true));
        text(p, 215, sy + 124 + 11, data.at(begin + 9), Qt::white);
    }

    drawItem(screen, panel("PANEL_BOT2"), 0, kBottomPanelTop);
    const ListItem& bar = panel("slidething");
    drawItem(screen, bar, 0, sy, bar.image.pixel(0, 0));
    // Slots 0 and 1 both use the first slider picture; each slot n from 2 up uses picture n - 1.
    drawItem(screen, sliders[size_t(std::max(slot - 1, 0))], kPanelPictureLeft,
             sy + kPanelPictureDrop);

    // Large title.
    const std::string l1 = data.BlockLine(slot, slot == 0 ? 1 : 6);
    const std::string l2 = data.BlockLine(slot, slot == 0 ? 2 : 7);
    // A second title line of "no" means a single line, drawn larger at sy + 48. Otherwise two
    // lines at size 44 go 42 pixels apart.
    if (l2 == "no") {
        p.setFont(font("Liberation Sans", slot == 0 ? 53 : 49, true));
        text(p, 0, sy + 48, l1, orange);
    } else {
        p.setFont(font("Liberation Sans", 44, true));
        text(p, 0, sy + 34, l1, orange);
        text(p, 0, sy + 76, l2, orange);
    }
    drawItem(screen, panel("installnowB"), kInstallPictureStart.x, sy + kInstallPictureDrop);
    if (slot != 0) {
        drawItem(screen, panel("viewreadme"), kViewPictureStart.x, sy + kViewPictureDrop);
        drawItem(screen, panel("printreadmeB"), kPrintPictureStart.x, sy + kPrintPictureDrop);
    }

    // The strip at rest, the rollover box down under its second tile.
    const int count = strToInt(data.MarkerValue("*Spritecount"));
    const ListItem& demo = panel("PANEL_DEM");
    const QRgb frame = demo.image.pixel(10, 0);
    const ListItem& info = panel("PANEL_INFO");
    int x = demo.image.width() + 40;
    const int hover = 2;
    // The hovered tile is the second one, one tile width plus 20 past the strip's start. The strip
    // starts 40 pixels past the demo panel.
    const int hoverX = x + (thumbs[0].image.width() + 20) * (hover - 1);
    const int hb = data.FindLine(beginMarker(hover));
    p.setFont(font("DejaVu Sans", 11, true));
    text(p, hoverX + 5, kRolloverRestBottom + 7, data.at(hb + 1), orange);
    p.setFont(font("DejaVu Sans", 9, false));
    for (int k = 1; k <= 3; ++k)
        text(p, hoverX + 5, kRolloverRestBottom + 16 + k * 11, data.at(hb + 1 + k), Qt::white);
    // The box is drawn after its texts and keyed on its own pixel (3, 0), so the texts show
    // through its clear inside.
    drawItem(screen, info, hoverX, kRolloverRestBottom, info.image.pixel(3, 0)); // over its texts
    // Tiles 1 to count - 1 take thumbnails 0 to count - 2. They are copied without keying and
    // outlined in the colour read from the demo panel's pixel (10, 0). The hovered tile also gets
    // a yellow inner outline.
    for (int i = 1; i < count; ++i) {
        const ListItem& tile = thumbs[size_t(i - 1)];
        drawItem(screen, {tile.name, tile.image, false, 0}, x, kStripTop);
        p.setPen(QColor(frame));
        p.setBrush(Qt::NoBrush);
        p.drawRect(x, kStripTop, tile.image.width() - 1, tile.image.height() - 1);
        if (i == hover) {
            p.setPen(Qt::yellow);
            p.drawRect(x + 1, kStripTop + 1, tile.image.width() - 3, tile.image.height() - 3);
        }
        x += tile.image.width() + 20;
    }
    // Drawn after the strip, so the demo panel covers the strip's left end. The top panel goes on
    // last, over everything at (0, 0).
    drawItem(screen, demo, 0, kStripTop);
    drawItem(screen, named(cache, "top_panels.dxg", "panel_top_none"), 0, 0);
    p.setPen(QColor(frame));
    p.drawLine(0, kSeparatorRow, kSeparatorShortEnd - 1, kSeparatorRow);

    const fs::path banners = disc / "engine/images/banners";
    p.drawImage(kMiddleBannerPanel.Left, kMiddleBannerPanel.Top,
                firstGifFrame(banners / "banner1.gif"));
    // The side ad bar's first frame fills both the left and the right banner slots.
    QImage side = firstGifFrame(banners / "freeissue_adbar.gif");
    p.drawImage(kLeftBannerPanel.Left, kLeftBannerPanel.Top, side);
    p.drawImage(kRightBannerPanel.Left, kRightBannerPanel.Top, side);
    p.end();
    if (!screen.copy(0, 0, kClientWidth, kClientHeight)
             .save(QString::fromStdString(output.string())))
        throw std::runtime_error("cannot write " + output.string());
}

} // namespace quendra::demodisc

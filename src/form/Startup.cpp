// The screen's initialisation handler: loads every picture and the disc data,
// reads the values fixed for the run and places every picture at its first
// position. An error stops it at the failing step.
#include "common/Error.h"
#include "common/ScreenGeometry.h"
#include "common/Text.h"
#include "form/BitmapFile.h"
#include "form/EditorStation.h"
#include "form/MainForm.h"
#include "form/WebBrowser.h"
#include "gfx/LoadImage.h"

namespace quendra {

namespace {

TPictureCollectionItem& itemNamed(TDXImageList& list, std::string_view name) {
    return list.ItemAt(list.FindIndex(name));
}

// The colour of one pixel of an item's picture (black outside it).
TColor pictureColor(const TPictureCollectionItem& item, int32_t x, int32_t y) {
    const Picture& picture = item.Picture();
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return clBlack;
    return colorFromPixel(picture.pixels()[size_t(y) * size_t(picture.width()) + size_t(x)]);
}

void place(Sprite& sprite, TPictureCollectionItem& image, int32_t x, int32_t y) {
    sprite = Sprite{x, y, 0, 0, &image};
}

void placeButton(Sprite& sprite, HiddenButton& zone, TPictureCollectionItem& image, int32_t x,
                 int32_t y) {
    place(sprite, image, x, y);
    zone = HiddenButton{x, y, image.ItemWidth(), image.ItemHeight()};
}

} // namespace

void TMainForm::DxDrawInitialize() {
    ScreenState& s = state;

    // The start page, joined to the current directory text as the system does.
    constexpr std::string_view startPage = "engine\\loading.html";
    if (disc_.exists(startPage))
        NavigateWebBrowser1(*this, rootText_ + std::string(startPage));

    // The background.
    Picture background = LoadBitmapFile(disc_, "engine\\images\\mainbg.bmp");
    s.background = DxDraw.CreateSurface();
    LoadImage(*s.background, background);

    // The image lists.
    panels.LoadListFile(disc_, "engine\\images\\panels.dxg");
    sliderlistA.LoadListFile(disc_, "engine\\images\\slider.dxg");
    SubSliderA.LoadListFile(disc_, "engine\\images\\slider2.dxg");
    top_panels.LoadListFile(disc_, "engine\\images\\top_panels.dxg");
    banners.LoadListFile(disc_, "engine\\images\\banners.dxg");

    // The banners; a missing file keeps the control's picture.
    LoadGif(adbanner, "engine\\images\\banners\\banner1.gif");
    LoadGif(GIFImage1, "engine\\images\\banners\\freeissue_adbar.gif");
    LoadGif(GIFImage2, "engine\\images\\banners\\freeissue_adbar.gif");

    // The disc data and the values it fixes for the run.
    LoadDiscData(source, disc_, kDiscDataFile);
    s.spriteCount = strToInt(source.MarkerValue("*Spritecount"));
    // The tables of the screen state hold 25 slots; a count outside them
    // would write past their ends.
    if (s.spriteCount < 1 || s.spriteCount > kMaxSpriteCount)
        throw Error(
            formatMessage("Slider count %d is outside 1 to 25", {std::to_string(s.spriteCount)}));
    s.supportCaption = source.MarkerValue("*techsupport");
    s.requirementsCaption = source.MarkerValue("*systemrequirements");
    s.discTwo = source.FindLine("*disctwo") > 0;
    s.topPanelIndex = top_panels.FindIndex(s.discTwo ? "panel_top_blank" : "panel_top_none");

    // The large title panels.
    for (int32_t i = 0; i < s.spriteCount; ++i) {
        TPictureCollectionItem& item = sliderlistA.ItemAt(i);
        item.setSystemMemory(true);
        item.PrepareItem();
    }

    // The slide bar, keyed on its own top-left colour.
    TPictureCollectionItem& slideThing = itemNamed(panels, "slidething");
    place(s.slideBar, slideThing, 0, kPanelStartBottom - slideThing.ItemHeight());
    slideThing.setTransparentColor(pictureColor(slideThing, 0, 0));
    slideThing.setTransparent(true);

    // The strip tiles are drawn opaque.
    for (int32_t i = 0; i < s.spriteCount; ++i) {
        TPictureCollectionItem& item = SubSliderA.ItemAt(i);
        item.setTransparent(false);
        item.setSystemMemory(true);
        item.PrepareItem();
    }

    // The action pictures and their hot zones.
    placeButton(s.installButton, installZone, itemNamed(panels, "installnowB"),
                kInstallPictureStart.x, kInstallPictureStart.y);
    placeButton(s.printButton, printReadmeZone, itemNamed(panels, "printreadmeB"),
                kPrintPictureStart.x, kPrintPictureStart.y);
    placeButton(s.viewButton, viewReadmeZone, itemNamed(panels, "viewreadmeB"), kViewPictureStart.x,
                kViewPictureStart.y);

    // The fixed panels.
    TPictureCollectionItem& dem = itemNamed(panels, "PANEL_DEM");
    place(s.demoPanel, dem, 0, kStripTop);
    TPictureCollectionItem& info = itemNamed(panels, "PANEL_INFO");
    s.infoRestY = kRolloverRestBottom - info.ItemHeight();
    place(s.infoPanel, info, 0, s.infoRestY);
    info.setTransparentColor(pictureColor(info, 3, 0));
    info.setTransparent(true);
    place(s.topPanel, itemNamed(panels, "PANEL_TOP2"), 0, 0);
    place(s.bottomPanel, itemNamed(panels, "PANEL_BOT2"), 0, kBottomPanelTop);

    // Title panels side by side off screen; tiles stacked on the anchor.
    TPictureCollectionItem& firstPanel = sliderlistA.ItemAt(0);
    place(s.panelSprites[0], firstPanel, -firstPanel.ItemWidth(),
          kPanelStartBottom - firstPanel.ItemHeight());
    TPictureCollectionItem& firstTile = SubSliderA.ItemAt(0);
    place(s.tileSprites[0], firstTile, dem.ItemWidth() - firstTile.ItemWidth() + 20, 428);
    for (int32_t k = 1; k < s.spriteCount; ++k) {
        TPictureCollectionItem& previous = sliderlistA.ItemAt(k - 1);
        place(s.panelSprites[k], previous, s.panelSprites[k - 1].x + previous.ItemWidth(),
              s.panelSprites[0].y);
    }
    s.tileStops[1] = s.tileSprites[0].x;
    for (int32_t k = 1; k < s.spriteCount; ++k) {
        TPictureCollectionItem& tile = SubSliderA.ItemAt(k - 1);
        s.tileStops[k + 1] = s.tileStops[k] + tile.ItemWidth() + 20;
        place(s.tileSprites[k], tile, s.tileSprites[0].x, kStripTop);
    }

    // The colour of the outlines, the drop-down box and the tile frames is
    // taken from the demo panel; the hidden `browsepanel` spans the screen.
    s.frameColour = pictureColor(dem, 10, 0);
    browsepanelWidth = kScreenWidth;

    // The timers.
    bannerpush.setEnabled(true);
    DXTimer.setEnabled(true);

    // The editor opens at once on an editor's machine.
    if (isEditorStation())
        openEditor();
}

} // namespace quendra

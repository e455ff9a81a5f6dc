#include "menu/FrameLoop.h"

#include "common/ScreenGeometry.h"
#include "form/FormFonts.h"
#include "form/MainForm.h"
#include "form/WebBrowser.h"
#include "menu/FrameSteps.h"

namespace quendra {

namespace {

// A menu row can name a block number that has no title panel (a program line
// of a menu read as a begin marker); such a slot is never shown or opened.
void keepSlotsWithPanels(ScreenState& s) {
    auto hasPanel = [&s](int32_t slot) { return slot >= 0 && slot < s.spriteCount; };
    if (!hasPanel(s.shownSlot))
        s.shownSlot = 0;
    if (!hasPanel(s.selectedSlot))
        s.selectedSlot = s.shownSlot;
}

void drawFrame(TMainForm& form, TDrawSurface& back) {
    ScreenState& s = form.state;
    Frame f{
        form, s, form.source, back, back.Canvas(), sourceFont().Height, menuLine(menusourceFont())};
    TCanvas& c = f.canvas;

    // The background. Its black pixels are left out, so those places keep
    // what the previous frame drew there.
    DrawRect(back, 0, 0, SurfaceBounds(*s.background), s.background.get(), true);
    back.ReleaseCanvas();
    RecoverSurface(*s.background);

    // The first frame lifts the curtains and shows the feature panel; its
    // texts are drawn with a clear brush like every later frame's.
    if (s.firstFrame) {
        form.controls.curtains.visible = false;
        s.firstFrame = false;
        s.shownSlot = 0;
        c.Brush.Style = bsClear;
    }
    keepSlotsWithPanels(s);

    // The title panels slide.
    panelStateStep(s, form.source);

    // The panel font, in white.
    c.Font = sourceFont();
    c.Font.Color = clWhite;
    c.Font.Style = {};
    back.ReleaseCanvas();

    // A selection that differs from the shown slot closes the shown panel.
    selectedPanel(s).x = 0;
    if (s.selectedSlot != s.shownSlot)
        s.panelState = 1;

    // The shown block's lines and its tech-support line.
    drawBlockText(f);
    drawTechSupportLine(f);
    back.ReleaseCanvas();

    // The strip moves, finds the tile under the pointer and drops the box.
    unfoldStrip(s);
    scrollStrip(s, form.DxDraw.Width());
    hitTestStrip(s);
    moveRolloverBox(f);

    // Fixed panels, the slide bar and the two title panels.
    drawSprite(f, s.infoPanel);
    drawSprite(f, s.bottomPanel);
    drawSpriteAt(f, s.slideBar, s.slideBar.x, selectedPanel(s).y);
    drawSpriteAt(f, s.slideBar, s.slideBar.x, shownPanel(s).y);
    drawSpriteAt(f, selectedPanel(s), selectedPanel(s).x + kPanelPictureLeft,
                 selectedPanel(s).y + kPanelPictureDrop);
    drawSpriteAt(f, shownPanel(s), shownPanel(s).x + kPanelPictureLeft,
                 shownPanel(s).y + kPanelPictureDrop);

    // The large title, the action pictures, the tiles, the demo panel.
    drawLargeTitle(f);
    drawActionPictures(f);
    drawStripTiles(f);
    drawSprite(f, s.demoPanel);

    // The top panel is fetched every frame; a missing one fails here each
    // time.
    s.topPanel.image = &form.top_panels.ItemAt(s.topPanelIndex);

    // The outline of a hovered section button.
    drawHoverOutline(f);

    // A requested page shows over the screen.
    if (s.navigatePending) {
        s.navigatePending = false;
        NavigateWebBrowser1(form, s.pendingUrl);
        form.controls.WebBrowser1.Left = kPageShownLeft;
    }

    // The top panel with the glow on the highlighted section button, the
    // separator line, and the drop-down box over them.
    menuRectangleOrCollapse(f);
    const TRect highlight = highlightRectangle(s);
    drawSprite(f, s.topPanel);
    FillAdd(back, highlight, clBlueGlow);
    drawSeparatorLine(f);
    drawDropDownMenu(f);

    // The brush is clear again for every text until the next drop-down
    // box.
    c.Brush.Style = bsClear;
    c.Font = sourceFont();
    c.Font.Style = {};
    back.ReleaseCanvas();

    // The menu rows, then the finished frame is shown.
    drawMenuRows(f);
    back.ReleaseCanvas();
    form.DxDraw.Present();
}

} // namespace

void DXTimerTimer(TMainForm& form) {
    if (!form.DxDraw.IsReadyToDraw())
        return;
    TDrawSurface& back = form.DxDraw.BackBuffer();
    // A frame that draws what the previous one drew costs no pixel work.
    back.beginFrame();
    // An error ends the frame where it happened, without presenting it; the
    // next tick starts a whole new frame.
    try {
        drawFrame(form, back);
        back.endFrame();
    } catch (...) {
        back.abandonFrame();
        back.ReleaseCanvas();
        throw;
    }
}

} // namespace quendra

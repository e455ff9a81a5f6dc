#include "menu/FrameLoop.h"

#include "app/FormFonts.h"
#include "app/MainForm.h"
#include "app/WebBrowser.h"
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

    // 1. Black background pixels are left out, so those places keep what the
    // previous frame drew there.
    DrawRect(back, 0, 0, SurfaceBounds(*s.background), s.background.get(), true);
    back.ReleaseCanvas();
    RecoverSurface(*s.background);

    // 2. The texts of the first frame are drawn with a clear brush too.
    if (s.firstFrame) {
        form.controls.curtains.visible = false;
        s.firstFrame = false;
        s.shownSlot = 0;
        c.Brush.Style = bsClear;
    }
    keepSlotsWithPanels(s);

    // 3. The title panels slide.
    panelStateStep(s, form.source);

    // 4. The panel font.
    c.Font = sourceFont();
    c.Font.Color = clWhite;
    c.Font.Style = {};
    back.ReleaseCanvas();

    // 5, 6. A selection that differs from the shown slot closes the shown panel.
    selectedPanel(s).x = 0;
    if (s.selectedSlot != s.shownSlot)
        s.panelState = 1;

    // 7 to 9. The shown block's lines and its tech-support line.
    drawBlockText(f);
    drawTechSupportLine(f);
    back.ReleaseCanvas();

    // 10. The strip moves, finds the tile under the pointer and drops the box.
    unfoldStrip(s);
    scrollStrip(s, form.DxDraw.Width());
    hitTestStrip(s);
    moveRolloverBox(f);

    // 11 to 13. Fixed panels, the slide bar and the two title panels.
    drawSprite(f, s.infoPanel);
    drawSprite(f, s.bottomPanel);
    drawSpriteAt(f, s.slideBar, s.slideBar.x, selectedPanel(s).y);
    drawSpriteAt(f, s.slideBar, s.slideBar.x, shownPanel(s).y);
    drawSpriteAt(f, selectedPanel(s), selectedPanel(s).x + 437, selectedPanel(s).y + 30);
    drawSpriteAt(f, shownPanel(s), shownPanel(s).x + 437, shownPanel(s).y + 30);

    // 14 to 17. The large title, the action pictures, the tiles, the demo panel.
    drawLargeTitle(f);
    drawActionPictures(f);
    drawStripTiles(f);
    drawSprite(f, s.demoPanel);

    // 18. Fetched every frame; a missing top panel fails here each time.
    s.topPanel.image = &form.top_panels.ItemAt(s.topPanelIndex);

    // 19. The outline of a hovered section button.
    drawHoverOutline(f);

    // 20. The page view shows over the screen.
    if (s.navigatePending) {
        s.navigatePending = false;
        NavigateWebBrowser1(form, s.pendingUrl);
        form.controls.WebBrowser1.Left = -3;
    }

    // 21 to 26. The section buttons and the drop-down box over the top panel.
    menuRectangleOrCollapse(f);
    const TRect highlight = highlightRectangle(s);
    drawSprite(f, s.topPanel);
    FillAdd(back, highlight, clBlueGlow);
    drawSeparatorLine(f);
    drawDropDownMenu(f);

    // 27. The brush is clear again for every text until the next drop-down
    // box.
    c.Brush.Style = bsClear;
    c.Font = sourceFont();
    c.Font.Style = {};
    back.ReleaseCanvas();

    // 28, 29. The menu rows, then the finished frame is shown.
    drawMenuRows(f);
    back.ReleaseCanvas();
    form.DxDraw.Present();
}

} // namespace

void DXTimerTimer(TMainForm& form) {
    if (!form.DxDraw.IsReadyToDraw())
        return;
    TDrawSurface& back = form.DxDraw.BackBuffer();
    // An error ends the frame where it happened, without presenting it; the
    // next tick starts a whole new frame.
    try {
        drawFrame(form, back);
    } catch (...) {
        back.ReleaseCanvas();
        throw;
    }
}

} // namespace quendra

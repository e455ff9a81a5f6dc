// The texts drawn on the shown title panel: the block's lines under the large
// title, the technical-support line and the large title itself. They follow
// the shown panel S, so during a closing they still belong to the old title.
#include "discdata/DiscData.h"
#include "form/FormFonts.h"
#include "menu/FrameSteps.h"

namespace quendra {

void drawBlockText(Frame& f) {
    ScreenState& s = f.s;
    if (s.featureTextPending) {
        // Offset so that the drawn lines start at the feature block's line +3.
        s.textFirst = f.source.FindLine(beginMarker(0)) - 7;
        s.textLast = f.source.FindLine(endMarker(0)) - 1;
        s.featureTextPending = false;
    }

    TCanvas& c = f.canvas;
    c.Font.setSize(11);
    c.Font.Color = clWhite;
    c.Font.Style = {fsBold, fsItalic};
    f.back.ReleaseCanvas();

    const Sprite& shown = shownPanel(s);
    const int32_t lineStep = 4 - f.panelFontHeight;
    int32_t extra = 3;
    for (int32_t i = s.textFirst + 10; i <= s.textLast; ++i) {
        const int32_t k = i - s.textFirst;
        if (i == s.textFirst + 10 && s.shownSlot != 0) {
            const int32_t y = shown.y + 12 + k * lineStep;
            c.Font.Color = clMenuOrange;
            c.TextOut(shown.x + 110, y, s.requirementsCaption);
            c.Font.Color = clWhite;
            c.Font.Style = {fsBold};
            c.TextOut(shown.x + 275, y, f.source.at(i));
        } else {
            c.TextOut(shown.x + 110, shown.y + 12 + extra + k * lineStep, f.source.at(i));
            extra += 4;
        }
        f.back.ReleaseCanvas();
    }
}

void drawTechSupportLine(Frame& f) {
    ScreenState& s = f.s;
    if (s.selectedSlot <= 0 || s.selectedSlot >= s.spriteCount)
        return;
    TCanvas& c = f.canvas;
    const Sprite& shown = shownPanel(s);
    const int32_t y = shown.y + 124 - f.panelFontHeight;
    c.Font.setSize(11);
    c.Font.Style = {fsBold, fsItalic};
    c.Font.Color = clMenuOrange;
    if (!s.labelsHidden)
        c.TextOut(shown.x + 110, y, s.supportCaption);
    c.Font.Color = clWhite;
    c.Font.Style = {fsBold};
    if (!s.labelsHidden)
        c.TextOut(shown.x + 215, y, f.source.at(int64_t(s.textFirst) + 9));
    f.back.ReleaseCanvas();
    c.Font.Style = {};
}

void drawLargeTitle(Frame& f) {
    ScreenState& s = f.s;
    TCanvas& c = f.canvas;
    const Sprite& shown = shownPanel(s);
    c.Font = memo1Font();
    c.Font.Color = clMenuOrange;

    const int32_t n = s.shownSlot;
    // "no" marks a one-line title, compared exactly: "No" is a second line.
    if (n != 0 && f.source.BlockLine(n, 7) == "no") {
        c.Font.setSize(37);
        c.TextOut(shown.x, shown.y + 48, f.source.BlockLine(n, 6));
    } else if (n == 0) {
        const std::string& first = f.source.BlockLine(0, 1);
        const std::string& second = f.source.BlockLine(0, 2);
        if (second == "no") {
            c.Font.setSize(40);
            c.TextOut(shown.x, shown.y + 48, first);
        } else {
            c.Font.setSize(33);
            c.TextOut(shown.x, shown.y + 34, first);
            c.TextOut(shown.x, shown.y + 76, second);
        }
    } else {
        c.Font.setSize(33);
        c.TextOut(shown.x, shown.y + 34, f.source.BlockLine(n, 6));
        c.TextOut(shown.x, shown.y + 76, f.source.BlockLine(n, 7));
    }
    f.back.ReleaseCanvas();
}

} // namespace quendra

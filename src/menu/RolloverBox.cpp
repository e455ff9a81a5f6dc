// The rollover box: it slides down under the hovered tile with the title's
// name and three description lines, and rises back behind the strip.
#include "discdata/DiscData.h"
#include "form/FormFonts.h"
#include "menu/FrameSteps.h"

#include <cstdlib>

namespace quendra {

namespace {
constexpr int32_t kDropStep = 15;
constexpr int32_t kRiseStep = 25;

void drawBoxTexts(Frame& f, int32_t block) {
    ScreenState& s = f.s;
    TCanvas& c = f.canvas;
    const int32_t bx = s.infoPanel.x;
    const int32_t by = s.infoPanel.y;

    // The face is the panel font the frame set earlier.
    c.Font.Color = clMenuOrange;
    c.Brush.Style = bsClear;
    c.Font.setSize(sourceFont().Size());
    c.Font.Style = {fsBold};
    s.hoverBlockLine = f.source.FindLine(beginMarker(block));
    const int64_t marker = s.hoverBlockLine;
    c.TextOut(bx + 5, by + 7, f.source.at(marker + 1));
    f.back.ReleaseCanvas();

    c.Font = menusourceFont();
    c.Font.Color = clWhite;
    c.Font.Style = {};
    for (int32_t k = 1; k <= 3; ++k)
        c.TextOut(bx + 5, by + 16 + k * std::abs(f.panelFontHeight), f.source.at(marker + 1 + k));
    f.back.ReleaseCanvas();
    s.rolloverBlock = block;
}
} // namespace

void moveRolloverBox(Frame& f) {
    ScreenState& s = f.s;
    Sprite& box = s.infoPanel;
    const int32_t downY = s.infoRestY + pictureHeight(box);
    if (s.hoverTile != -1) {
        box.x = s.tileSprites[size_t(s.hoverTile)].x;
        if (box.y < downY - kDropStep)
            box.y += kDropStep;
        else
            box.y = downY;
        drawBoxTexts(f, s.hoverTile);
    } else if (box.y > s.infoRestY) {
        box.y -= kRiseStep;
        // From the second rising frame on no tile is remembered: the box keeps
        // the title it showed last rather than the first lines of the list.
        const int32_t block = s.lastHoverTile != -1 ? s.lastHoverTile : s.rolloverBlock;
        if (block != -1)
            drawBoxTexts(f, block);
    } else if (box.y < s.infoRestY) {
        box.y = s.infoRestY;
    }
}

} // namespace quendra

#pragma once

#include "form/ScreenState.h"
#include "gfx/Canvas.h"
#include "gfx/ImageList.h"
#include "gfx/Surface.h"

#include <cstdint>

namespace quendra {

class DiscDataList;
class TMainForm;

// What the steps of one frame work on. The font values are read from the
// control fonts at the start of every frame.
struct Frame {
    TMainForm& form;
    ScreenState& s;
    const DiscDataList& source;
    TDrawSurface& back;
    TCanvas& canvas;
    // Font.Height of `source` (negative): panel texts step 4 - height pixels
    // per line.
    int32_t panelFontHeight;
    // One drop-down menu line, in whole pixels.
    int32_t menuLineHeight;
    // The drop-down step found every row fitting in the box this frame.
    bool menuFullyOpen = false;
};

// The shown panel S and the selected panel P.
inline Sprite& shownPanel(ScreenState& s) {
    return s.panelSprites[size_t(s.shownSlot)];
}
inline Sprite& selectedPanel(ScreenState& s) {
    return s.panelSprites[size_t(s.selectedSlot)];
}

inline int32_t pictureWidth(const Sprite& sprite) {
    return sprite.image ? sprite.image->ItemWidth() : 0;
}
inline int32_t pictureHeight(const Sprite& sprite) {
    return sprite.image ? sprite.image->ItemHeight() : 0;
}

// DrawItem of the sprite's picture (pattern 0) at (x, y), then the canvas is
// released.
inline void drawSpriteAt(Frame& f, const Sprite& sprite, int32_t x, int32_t y) {
    if (sprite.image)
        sprite.image->DrawItem(f.back, x, y, 0);
    f.back.ReleaseCanvas();
}
inline void drawSprite(Frame& f, const Sprite& sprite) {
    drawSpriteAt(f, sprite, sprite.x, sprite.y);
}

// Panels: the slide step and the pictures that hang from a panel.
void panelStateStep(ScreenState& s, const DiscDataList& source);
void hangActionPictures(ScreenState& s, const Sprite& panel);
void drawActionPictures(Frame& f);

// Texts on the shown panel.
void drawBlockText(Frame& f);
void drawTechSupportLine(Frame& f);
void drawLargeTitle(Frame& f);

// The title strip.
void unfoldStrip(ScreenState& s);
void scrollStrip(ScreenState& s, int32_t screenWidth);
void hitTestStrip(ScreenState& s);
void drawStripTiles(Frame& f);

// The rollover box under the hovered tile, with its texts.
void moveRolloverBox(Frame& f);

// Section buttons and their drop-down menus.
void drawHoverOutline(Frame& f);
void menuRectangleOrCollapse(Frame& f);
TRect highlightRectangle(const ScreenState& s);
void drawSeparatorLine(Frame& f);
void drawDropDownMenu(Frame& f);
void drawMenuRows(Frame& f);

} // namespace quendra

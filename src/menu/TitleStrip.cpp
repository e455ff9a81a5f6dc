// The strip of title tiles: it unfolds from a stack at start, scrolls while
// the pointer is over it away from the middle, finds the tile under the
// pointer and draws every tile with its frame.
#include "menu/FrameSteps.h"

namespace quendra {

namespace {
constexpr int32_t kUnfoldBoostStep = 8;
constexpr int32_t kUnfoldBaseSpeed = 15;
constexpr int32_t kDeadZone = 150;
constexpr int32_t kScrollDivisor = 17;
constexpr int32_t kBandMargin = 15;
} // namespace

// Moves tiles 1 to spriteCount-1 toward their stops at a speed that rises each frame: 15 plus a
// boost growing by 8 gives 23, 31, 39 pixels. Tile i stops at tileStops[i+1], and a tile that
// would overshoot lands exactly on it.
void unfoldStrip(ScreenState& s) {
    if (!s.unfolding)
        return;
    const int32_t last = s.spriteCount - 1;
    // Unfolding ends only when the last tile sits exactly on its stop, and the boost is reset for
    // the next time.
    if (s.tileSprites[size_t(last)].x == s.tileStops[size_t(s.spriteCount)]) {
        s.unfoldBoost = 0;
        s.unfolding = false;
        return;
    }
    s.unfoldBoost += kUnfoldBoostStep;
    s.stripSpeed = s.unfoldBoost + kUnfoldBaseSpeed;
    for (int32_t i = 1; i <= last; ++i) {
        Sprite& tile = s.tileSprites[size_t(i)];
        const int32_t stop = s.tileStops[size_t(i) + 1];
        if (tile.x + s.stripSpeed > stop)
            tile.x = stop;
        else if (tile.x < stop)
            tile.x += s.stripSpeed;
    }
}

// Scrolls only after unfolding, and only while the pointer is within 15 pixels above or below the
// first tile's height.
void scrollStrip(ScreenState& s, int32_t screenWidth) {
    if (s.unfolding || s.spriteCount < 2)
        return;
    const Sprite& first = s.tileSprites[1];
    const Sprite& last = s.tileSprites[size_t(s.spriteCount) - 1];
    if (s.mouseY < first.y - kBandMargin || s.mouseY > first.y + pictureHeight(first) + kBandMargin)
        return;

    const int32_t middle = screenWidth / 2;
    // Outside the 150-pixel dead zone the speed is the offset divided by 17. On a 792-wide screen,
    // a pointer at 646 gives an offset of 250 and a speed of 14, moving the tiles left.
    s.stripOffset = s.mouseX - middle;
    if (s.mouseX > middle + kDeadZone || s.mouseX < middle - kDeadZone)
        s.stripSpeed = s.stripOffset / kScrollDivisor;
    else
        s.stripSpeed = s.stripSpeed / 2; // coasts to a stop near the middle

    const int32_t leftLimit = pictureWidth(s.demoPanel) + 20;
    const int32_t rightLimit = screenWidth - pictureWidth(s.infoPanel);
    // Movement stops when the first tile would pass right of leftLimit while moving right
    // (negative speed), or the last tile would pass left of rightLimit while moving left.
    const bool leftEnd = leftLimit < first.x - s.stripSpeed;
    const bool rightEnd = rightLimit > last.x - s.stripSpeed;
    if ((leftEnd && s.stripSpeed < 0) || (rightEnd && s.stripSpeed > 0))
        return;
    for (int32_t i = 1; i < s.spriteCount; ++i)
        s.tileSprites[size_t(i)].x -= s.stripSpeed;
}

// Saves the previous hover for the rollover box, then sets hoverTile to the tile under the
// pointer, or -1 for none. Where tiles overlap, the highest index wins, since later matches
// overwrite earlier ones.
void hitTestStrip(ScreenState& s) {
    s.lastHoverTile = s.hoverTile;
    s.hoverTile = -1;
    // Tiles whose left edge is under the demo panel are never hit.
    const int32_t demoRight = pictureWidth(s.demoPanel) + s.demoPanel.x;
    for (int32_t i = 1; i < s.spriteCount; ++i) {
        const Sprite& tile = s.tileSprites[size_t(i)];
        // The left edge is strict, so a pointer exactly on tile.x hits nothing.
        if (demoRight < tile.x && tile.x < s.mouseX && tile.x + pictureWidth(tile) >= s.mouseX &&
            tile.y <= s.mouseY && tile.y + pictureHeight(tile) >= s.mouseY)
            s.hoverTile = i;
    }
}

// Draws each tile, then a yellow inner frame one pixel inside the hovered tile, then the
// frame-coloured outline on every tile's edge.
void drawStripTiles(Frame& f) {
    ScreenState& s = f.s;
    TCanvas& c = f.canvas;
    for (int32_t i = 1; i < s.spriteCount; ++i) {
        const Sprite& tile = s.tileSprites[size_t(i)];
        const int32_t w = pictureWidth(tile);
        const int32_t t = pictureHeight(tile);
        drawSprite(f, tile);
        if (i == s.hoverTile) {
            c.Brush.Style = bsClear;
            c.Brush.setColor(clYellow);
            c.FrameRect({tile.x + 1, tile.y + 1, tile.x + w - 1, tile.y + t - 1});
            f.back.ReleaseCanvas();
        }
        c.Brush.setColor(s.frameColour);
        c.FrameRect({tile.x, tile.y, tile.x + w, tile.y + t});
        f.back.ReleaseCanvas();
    }
}

} // namespace quendra

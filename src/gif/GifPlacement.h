#pragma once

#include <vector>

namespace quendra {

// A rectangle in the control's client area.
struct GifRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const GifRect&, const GifRect&) = default;
};

// The control's layout properties that decide where the picture goes.
struct GifLayout {
    bool Center = false;
    bool Stretch = false;
    bool StretchRatio = false;
    bool StretchBigOnly = false;
    bool Tile = false;
};

// Where the picture is drawn in a control of the given client size: one
// rectangle, or with Tile every copy that meets the control. The picture is
// scaled to the rectangle's size; drawing clips to the control.
//
// - Plain: the picture at its own size at the top-left corner.
// - Stretch: the whole client area. StretchRatio: as large as fits keeping the
//   picture's aspect ratio. Either one with StretchBigOnly: only when the
//   picture is wider or taller than the control, else as if not stretched.
// - Center: the (possibly stretched) rectangle is centred in the control.
// - Tile: copies at the picture's own size repeat from the top-left corner over
//   the whole control; it takes precedence over Center and stretching.
std::vector<GifRect> pictureRects(int controlWidth, int controlHeight, int pictureWidth,
                                  int pictureHeight, const GifLayout& layout);

} // namespace quendra

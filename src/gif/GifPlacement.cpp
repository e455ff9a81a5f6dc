/*
 * Works out where the control draws its picture, as rectangles in client coordinates, from sizes
 * and layout flags alone.
 */
#include "gif/GifPlacement.h"

#include <algorithm>
#include <cstdint>

namespace quendra {

std::vector<GifRect> pictureRects(int controlWidth, int controlHeight, int pictureWidth,
                                  int pictureHeight, const GifLayout& layout) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {};

    if (layout.Tile) {
        std::vector<GifRect> tiles;
        // A 100 x 50 control with a 40 x 30 picture gets tiles at left 0, 40, 80 and top 0, 30,
        // six in all, the last ones cut by the control.
        for (int top = 0; top < controlHeight; top += pictureHeight) {
            for (int left = 0; left < controlWidth; left += pictureWidth)
                tiles.push_back({left, top, pictureWidth, pictureHeight});
        }
        return tiles;
    }

    GifRect rect{0, 0, pictureWidth, pictureHeight};
    const bool bigger = pictureWidth > controlWidth || pictureHeight > controlHeight;
    const bool stretch =
        (layout.Stretch || layout.StretchRatio) && (!layout.StretchBigOnly || bigger);
    // Cross-multiplies to compare the two scales: a 200 x 100 control and a 50 x 50 picture give
    // 10000 > 5000, so the height fills and the width becomes 100.
    if (stretch && layout.StretchRatio) {
        // The smaller of the two scale factors, compared without rounding.
        if (int64_t(controlWidth) * pictureHeight <= int64_t(controlHeight) * pictureWidth) {
            rect.Width = controlWidth;
            rect.Height = int(int64_t(pictureHeight) * controlWidth / pictureWidth);
        } else {
            rect.Height = controlHeight;
            rect.Width = int(int64_t(pictureWidth) * controlHeight / pictureHeight);
        }
    } else if (stretch) {
        rect.Width = controlWidth;
        rect.Height = controlHeight;
    }
    if (layout.Center) {
        rect.Left = (controlWidth - rect.Width) / 2;
        rect.Top = (controlHeight - rect.Height) / 2;
    }
    return {rect};
}

} // namespace quendra

#pragma once

#include "tools/demo_disc/GifWriter.h"

#include <QImage>
#include <QRect>

// Building blocks of the animated banners.

namespace quendra::demodisc {

inline constexpr int kBannerWidth = 468;
inline constexpr int kBannerHeight = 60;
inline constexpr int kAdBarWidth = 143;

// A frame covering the whole picture.
GifFrame wholeFrame(const QImage& image, int delayCs, int disposal,
                    Dither dither = Dither::Ordered);

// A frame of the part `area` of `image`, placed where that part lies. With
// `transparent`, pixels of `image` under half opacity stay see-through.
GifFrame partFrame(const QImage& image, const QRect& area, int delayCs, int disposal,
                   bool transparent, Dither dither = Dither::Ordered);

// The palette colour at an index, for areas that must match it exactly.
QColor paletteColour(uint8_t index);

// An opaque banner-sized picture with a backdrop gradient and a thin frame.
QImage bannerBackdrop(int width, const QColor& top, const QColor& bottom);

} // namespace quendra::demodisc

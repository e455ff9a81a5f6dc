/*
 * Maps pictures onto the disc's single fixed 256-colour palette and turns indexed pictures back
 * into RGB. The palette is built once, on first use. It holds a cube of 6 red, 7 green and 6 blue
 * levels addressed as r * 42 + g * 6 + b, followed by three greys and the transparent slot.
 * quantise picks each channel's level on its own, against a flat or ordered-dither threshold, so
 * no search of the palette is needed.
 */
#include "tools/demo_disc/Palette.h"

#include <algorithm>
#include <cmath>

namespace quendra::demodisc {

namespace {

constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 7;
constexpr int kBlueLevels = 6;

int levelValue(int level, int levels) {
    // Spreads level 0 to levels - 1 over 0 to 255 and rounds to the nearest value. Green level 1
    // of 7 gives (255 + 3) / 6 = 43; red level 1 of 6 gives (255 + 2) / 5 = 51.
    return (level * 255 + (levels - 1) / 2) / (levels - 1);
}

std::array<QRgb, 256> makePalette() {
    std::array<QRgb, 256> p{};
    // Cube entries fill indices 0 to 251. The highest, r 5, g 6, b 5, is 5 * 42 + 6 * 6 + 5 = 251,
    // which leaves 252 to 255 for the greys and the transparent entry.
    for (int r = 0; r < kRedLevels; ++r)
        for (int g = 0; g < kGreenLevels; ++g)
            for (int b = 0; b < kBlueLevels; ++b)
                p[r * 42 + g * 6 + b] = qRgb(levelValue(r, kRedLevels), levelValue(g, kGreenLevels),
                                             levelValue(b, kBlueLevels));
    p[252] = qRgb(32, 32, 32);
    p[253] = qRgb(96, 96, 96);
    p[254] = qRgb(192, 192, 192);
    p[kTransparentIndex] = qRgb(255, 0, 255);
    return p;
}

// 4 x 4 Bayer thresholds, spread over (0, 1).
double bayer(int x, int y) {
    static constexpr int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

int level(int value, int levels, double threshold) {
    // With a threshold of 0.5 this rounds to the nearest level. For example, red 128 gives 128 * 5
    // / 255 + 0.5 = 3.01, which is level 3. A Bayer threshold moves the cut-off from pixel to
    // pixel. The clamp keeps the result inside the cube.
    int l = static_cast<int>(std::floor(value * (levels - 1) / 255.0 + threshold));
    return std::clamp(l, 0, levels - 1);
}

} // namespace

const std::array<QRgb, 256>& discPalette() {
    static const std::array<QRgb, 256> palette = makePalette();
    return palette;
}

IndexedImage quantise(const QImage& image, Dither dither) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const bool hasAlpha = image.hasAlphaChannel();
    IndexedImage out;
    out.width = src.width();
    out.height = src.height();
    out.palette = discPalette();
    out.indices.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            QRgb c = row[x];
            uint8_t& index = out.indices[static_cast<size_t>(y) * out.width + x];
            if (hasAlpha && qAlpha(c) < 128) {
                index = kTransparentIndex;
                continue;
            }
            double t = dither == Dither::Ordered ? bayer(x, y) : 0.5;
            int r = level(qRed(c), kRedLevels, t);
            int g = level(qGreen(c), kGreenLevels, t);
            int b = level(qBlue(c), kBlueLevels, t);
            index = static_cast<uint8_t>(r * 42 + g * 6 + b);
            // Near-fuchsia colours also land on index 215. Only exact 0xFF00FF keeps it; any other
            // colour steps to 214, one blue level lower, so it is never taken for the key.
            if (index == kFuchsiaIndex && (c & 0xFFFFFF) != 0xFF00FF)
                index = kFuchsiaIndex - 1;
        }
    }
    return out;
}

QImage toImage(const IndexedImage& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x)
            row[x] = image.palette[image.at(x, y)];
    }
    return out;
}

} // namespace quendra::demodisc

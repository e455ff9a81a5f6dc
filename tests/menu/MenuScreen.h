#pragma once

// A started main screen on a test disc, active, with frames driven by hand,
// and probes for pixels and texts of the back buffer.
#include "common/VirtualClock.h"
#include "gfx/Canvas.h"
#include "gfx/ScreenOutput.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace quendra::test {

class CountingOutput : public ScreenOutput {
  public:
    void present(const TDrawSurface&) override { ++presents; }
    int presents = 0;
};

// The test disc's background colour as a pixel.
inline constexpr Pixel kBackground = pixelFromRGB(0x60, 0x40, 0x20);
// The test disc's frame colour (pixel (10, 0) of PANEL_DEM) as a pixel.
inline constexpr Pixel kFrame = pixelFromRGB(0x40, 0x50, 0x60);
inline constexpr Pixel kWhite = pixelFromRGB(255, 255, 255);
inline constexpr Pixel kOrange = pixelFromRGB(252, 118, 61);
inline constexpr Pixel kYellow = pixelFromRGB(255, 255, 0);

// A pixel with the blue glow added, saturating.
inline Pixel withGlow(Pixel p) {
    const Pixel blue = std::min<Pixel>((p & 0xFF) + 0x80, 0xFF);
    return (p & 0xFFFF00) | blue;
}

// Top panel pictures that are black all over, hence transparent: the section
// buttons' outline and glow show on the background.
inline void makeTopPanelsTransparent(TestDisc& disc) {
    disc.writeImageList("engine/images/top_panels.dxg",
                        {TestDisc::item("panel_top_none", 800, 100, clBlack),
                         TestDisc::item("panel_top_blank", 800, 100, clBlack)});
}

struct MenuScreen {
    explicit MenuScreen(const TestDisc& disc)
        : platform(log), program(platform, clock, disc.files()) {
        program.windowShown();
        program.setScreenOutput(&output);
        program.setApplicationActive(true);
    }

    ScreenState& st() { return form.state; }
    // Idle passes of the application, each a frame while the frame timer
    // runs.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            program.idle(clock.nowMs());
    }
    // Runs frames until the title panels rest; answers how many it took.
    int framesUntilIdle() {
        int n = 0;
        do {
            frames();
            ++n;
        } while (form.state.panelState != 0 && n < 200);
        return n;
    }
    Pixel at(int32_t x, int32_t y) const { return form.DxDraw.BackBuffer().pixel(x, y); }
    // Number of pixels of `p` in the rectangle.
    int count(const TRect& r, Pixel p) const {
        int n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                n += at(x, y) == p;
        return n;
    }

    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
    CountingOutput output;
};

enum class Compare {
    WholeCell, // every pixel of the cell: nothing else is drawn there
    Glyphs,    // only the text's own pixels: other texts may share the cell
};

inline std::string hexPixel(Pixel p) {
    char out[16];
    std::snprintf(out, sizeof out, "%06X", unsigned(p & kPixelMask));
    return out;
}

// Whether `text` in `font` appears with the top-left of its cell at (x, y):
// the text is drawn on its own onto a surface of `background`, and the pixels
// of that cell (widened by `extraWidth` columns, to catch text that should not
// be there) must equal the back buffer's pixels at the same places.
inline ::testing::AssertionResult textAt(const TDrawSurface& back, int32_t x, int32_t y,
                                         std::string_view text, const TFont& font, Pixel background,
                                         int32_t extraWidth = 0,
                                         Compare compare = Compare::WholeCell) {
    TDrawSurface reference;
    reference.setSize(1, 1);
    reference.Canvas().Font = font;
    const int32_t w = reference.Canvas().TextWidth(text) + extraWidth;
    const int32_t h = reference.Canvas().TextHeight(text);
    reference.setSize(w, h);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            reference.setPixel(i, j, background);
    TCanvas& c = reference.Canvas();
    c.Font = font;
    c.Brush.Style = bsClear;
    c.TextOut(0, 0, text);
    reference.ReleaseCanvas();

    int glyphPixels = 0;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            const Pixel want = reference.pixel(i, j);
            glyphPixels += want != background;
            if (compare == Compare::Glyphs && want == background)
                continue;
            if (x + i < 0 || y + j < 0 || x + i >= back.width() || y + j >= back.height())
                return ::testing::AssertionFailure() << "\"" << text << "\" leaves the buffer";
            if (back.pixel(x + i, y + j) != want)
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << x + i
                       << ", " << y + j << ") is " << hexPixel(back.pixel(x + i, y + j))
                       << ", expected " << hexPixel(want);
        }
    if (glyphPixels == 0)
        return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    return ::testing::AssertionSuccess();
}

inline TFont fontOf(TFont font, int32_t size, TFontStyles style, TColor color) {
    font.setSize(size);
    font.Style = style;
    font.Color = color;
    return font;
}

} // namespace quendra::test

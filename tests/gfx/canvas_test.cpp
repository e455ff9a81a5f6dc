/*
 * Checks the TCanvas drawing layer on a TDrawSurface. It covers font height and point size
 * conversion, brush style rules, the exact pixels FrameRect and Rectangle cover, and where text
 * lands with clear and solid brushes. It also covers hard-edged versus smoothed glyphs,
 * Windows-1252 decoding of text bytes, and drawing across resizes and beyond the surface edges.
 * Painted fills a surface with kBackground, so each pixel a call touches can be told from an
 * untouched one and compared exactly.
 */
#include "gfx/Canvas.h"

#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

using namespace quendra;

namespace {

// Nonzero, so untouched pixels differ from the black (0) outline Rectangle draws and from the
// zeroed pixels the last test expects after a resize.
constexpr Pixel kBackground = 0x102030;

struct Painted {
    TDrawSurface surface;
    // setSize must come first: the fill loop writes every pixel of the new w by h surface.
    Painted(int32_t w, int32_t h) {
        surface.setSize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                surface.setPixel(x, y, kBackground);
    }
    TCanvas& canvas() { return surface.Canvas(); }

    // Checks every pixel against the expected one.
    void expectPixels(const std::function<Pixel(int32_t, int32_t)>& expected) const {
        // ASSERT_EQ inside this void helper stops at the first mismatch and reports its
        // coordinates instead of one failure per pixel.
        for (int32_t y = 0; y < surface.height(); ++y)
            for (int32_t x = 0; x < surface.width(); ++x)
                ASSERT_EQ(surface.pixel(x, y), expected(x, y)) << "at " << x << "," << y;
    }
    // Tests bits 16 to 23 above 0x80. With white text drawn on kBackground, whose value there is
    // 0x10, this separates glyph pixels from the background.
    bool lit(int32_t x, int32_t y) const { return ((surface.pixel(x, y) >> 16) & 0xFF) > 0x80; }
};

// True only for the one-pixel ring along the inner edge of the half-open box [left,right) by
// [top,bottom). For {2,1,7,5} that is columns 2 and 6 and rows 1 and 4, and a box with no area has
// no ring.
bool onBorder(const TRect& r, int32_t x, int32_t y) {
    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return inside && (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
}

TEST(CanvasFont, SizeAndHeightConvertAt96PixelsPerInch) {
    struct Case {
        int32_t height, size;
    };
    // A negative height is pixels at 96 per inch, and the size is rounded to the nearest point: 11
    // * 72 / 96 = 8.25 gives 8, and 9 * 72 / 96 = 6.75 gives 7.
    for (Case c : {Case{-11, 8}, {-9, 7}, {-53, 40}, {-15, 11}, {-12, 9}}) {
        TFont f;
        f.Height = c.height;
        EXPECT_EQ(f.Size(), c.size) << "height " << c.height;
    }
    // The reverse also rounds to the nearest pixel and negates: 11 * 96 / 72 = 14.67 gives -15,
    // and 37 * 96 / 72 = 49.33 gives -49.
    for (Case c : {Case{-15, 11}, {-9, 7}, {-44, 33}, {-49, 37}, {-53, 40}, {-11, 8}}) {
        TFont f;
        f.setSize(c.size);
        EXPECT_EQ(f.Height, c.height) << "size " << c.size;
    }
}

TEST(CanvasFont, HeightSignSelectsCharacterOrCellHeight) {
    Painted p(4, 4);
    TCanvas& c = p.canvas();
    c.Font.Name = "Arial";
    c.Font.Height = -40;
    // A negative height fixes the character height, so the whole text cell must come out taller
    // than 40 pixels.
    const int32_t cellOfCharHeight40 = c.TextHeight("A");
    EXPECT_GT(cellOfCharHeight40, 40);
    c.Font.Height = 40;
    // A positive height fixes the cell height itself, within one pixel.
    EXPECT_NEAR(c.TextHeight("A"), 40, 1);
}

TEST(CanvasBrush, AssigningAColourMakesAClearBrushSolid) {
    TBrush b;
    b.Style = bsClear;
    b.setColor(clYellow);
    EXPECT_EQ(b.Style, bsSolid);
    EXPECT_EQ(b.Color(), clYellow);
}

TEST(CanvasShapes, FrameRectDrawsJustInsideTheRectangle) {
    // The cases include a partly off-surface box whose only visible border is row 3, a one-row
    // box, and a one-pixel box. Each must clip without touching anything else.
    const TRect cases[] = {{2, 1, 7, 5}, {-3, -3, 20, 4}, {0, 6, 10, 7}, {3, 3, 4, 4}};
    for (const TRect& r : cases) {
        Painted p(10, 8);
        p.canvas().Brush.setColor(clMenuOrange);
        p.canvas().FrameRect(r);
        p.surface.ReleaseCanvas();
        p.expectPixels([&](int32_t x, int32_t y) {
            return onBorder(r, x, y) ? ColorMatch(clMenuOrange) : kBackground;
        });
    }
}

TEST(CanvasShapes, FrameRectWithAClearBrushOrNoAreaDrawsNothing) {
    Painted p(10, 8);
    TCanvas& c = p.canvas();
    c.Brush.setColor(clWhite);
    // The first box has zero width and the second has right < left. Neither draws anything, so
    // FrameRect, unlike Rectangle, does not swap corners.
    c.FrameRect({2, 2, 2, 6});
    c.FrameRect({6, 2, 2, 6});
    c.Brush.Style = bsClear;
    c.FrameRect({1, 1, 8, 7});
    p.expectPixels([](int32_t, int32_t) { return kBackground; });
}

TEST(CanvasShapes, RectangleFillsWithTheBrushInsideABlackOutline) {
    const TRect r{1, 2, 8, 7};
    Painted p(10, 9);
    p.canvas().Brush.setColor(clYellow);
    p.canvas().Rectangle(r.left, r.top, r.right, r.bottom);
    p.expectPixels([&](int32_t x, int32_t y) {
        // The outline is always black (Pixel 0) whatever the brush colour; only the interior takes
        // the brush.
        if (onBorder(r, x, y))
            return Pixel(0);
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        return inside ? ColorMatch(clYellow) : kBackground;
    });

    // A clear brush keeps the inside; corners given swapped mean the same box.
    Painted q(10, 9);
    q.canvas().Brush.Style = bsClear;
    q.canvas().Rectangle(r.right, r.bottom, r.left, r.top);
    q.expectPixels([&](int32_t x, int32_t y) { return onBorder(r, x, y) ? 0 : kBackground; });
}

TEST(CanvasText, ClearBrushDrawsGlyphsOnlyInsideTheTextCell) {
    Painted p(80, 30);
    TCanvas& c = p.canvas();
    c.Brush.Style = bsClear;
    c.Font.Name = "MS Sans Serif";
    c.Font.Height = -11;
    c.Font.Style = {fsBold};
    c.Font.Color = clWhite;
    // The ASSERT_GT guards make sure the measured cell is big enough for the lit and background
    // counts below to mean something.
    const int32_t x = 7, y = 5, w = c.TextWidth("Hello"), h = c.TextHeight("Hello");
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 11);
    c.TextOut(x, y, "Hello");
    p.surface.ReleaseCanvas();

    int litInside = 0, backgroundInside = 0;
    for (int32_t py = 0; py < p.surface.height(); ++py)
        for (int32_t px = 0; px < p.surface.width(); ++px) {
            const bool inCell = px >= x && px < x + w && py >= y && py < y + h;
            // With a clear brush, nothing outside the TextWidth by TextHeight cell at (x, y) may
            // change.
            if (!inCell)
                ASSERT_EQ(p.surface.pixel(px, py), kBackground) << px << "," << py;
            else if (p.lit(px, py))
                ++litInside;
            else if (p.surface.pixel(px, py) == kBackground)
                ++backgroundInside;
        }
    // Inside the cell, both glyph pixels and untouched background must appear, so the cell was not
    // filled.
    EXPECT_GT(litInside, 20);
    EXPECT_GT(backgroundInside, 20);
    // The top row of the cell is above the capitals: the cell top is at y.
    for (int32_t px = x; px < x + w; ++px)
        EXPECT_EQ(p.surface.pixel(px, y), kBackground);
}

TEST(CanvasText, SolidBrushFillsTheTextCellFirst) {
    Painted p(80, 30);
    TCanvas& c = p.canvas();
    c.Font.Name = "Small Fonts";
    c.Font.Height = -9;
    c.Font.Color = clWhite;
    c.Brush.setColor(clBlueGlow);
    const int32_t x = 3, y = 4, w = c.TextWidth("menu"), h = c.TextHeight("menu");
    c.TextOut(x, y, "menu");
    p.surface.ReleaseCanvas();
    // A solid brush fills the whole cell: both corners take the brush colour, and the pixels
    // diagonally just outside stay background.
    EXPECT_EQ(p.surface.pixel(x, y), ColorMatch(clBlueGlow));
    EXPECT_EQ(p.surface.pixel(x + w - 1, y + h - 1), ColorMatch(clBlueGlow));
    EXPECT_EQ(p.surface.pixel(x - 1, y), kBackground);
    EXPECT_EQ(p.surface.pixel(x + w, y + h), kBackground);
    bool anyLit = false;
    for (int32_t py = y; py < y + h; ++py)
        for (int32_t px = x; px < x + w; ++px)
            anyLit = anyLit || p.lit(px, py);
    EXPECT_TRUE(anyLit);
}

// Text of every face and style the menu draws, white on the background:
// hard-edged by default, every pixel white or untouched; smoothed, the
// outline faces get shades between (Small Fonts is a bitmap face, drawn
// hard-edged either way).
TEST(CanvasText, HardEdgedUnlessSmoothingIsAskedFor) {
    struct Face {
        const char* name;
        int32_t height;
        TFontStyles style;
        bool outline;
    };
    const Face faces[] = {{"MS Sans Serif", -15, {fsBold, fsItalic}, true},
                          {"MS Sans Serif", -15, {fsBold}, true},
                          {"Arial", -49, {fsBold}, true},
                          {"Small Fonts", -9, {}, false}};
    for (const Face& face : faces) {
        for (TextSmoothing smoothing : {TextSmoothing::None, TextSmoothing::Grey}) {
            SCOPED_TRACE(std::string(face.name) +
                         (smoothing == TextSmoothing::None ? "" : " smoothed"));
            Painted p(260, 70);
            TCanvas& c = p.canvas();
            c.Smoothing = smoothing;
            c.Brush.Style = bsClear;
            c.Font.Name = face.name;
            c.Font.Height = face.height;
            c.Font.Style = face.style;
            c.Font.Color = clWhite;
            c.TextOut(4, 4, "Brass Leviathan");
            p.surface.ReleaseCanvas();
            // between counts blended pixels, those neither exactly white nor background. Such
            // pixels appear only from smoothing.
            int white = 0, between = 0;
            for (int32_t y = 0; y < p.surface.height(); ++y)
                for (int32_t x = 0; x < p.surface.width(); ++x) {
                    const Pixel px = p.surface.pixel(x, y);
                    white += px == ColorMatch(clWhite);
                    between += px != ColorMatch(clWhite) && px != kBackground;
                }
            EXPECT_GT(white, 30);
            // Only smoothed outline faces need more than 10 blended pixels. Every other
            // combination must have none.
            if (smoothing == TextSmoothing::Grey && face.outline)
                EXPECT_GT(between, 10);
            else
                EXPECT_EQ(between, 0);
        }
    }
}

TEST(CanvasText, TextIsWindows1252) {
    Painted p(4, 4);
    TCanvas& c = p.canvas();
    c.Font.Name = "Arial";
    c.Font.Height = -20;
    const QFontMetrics metrics(qtFont(c.Font));
    // Byte 0x80 must measure as the euro sign U+20AC, which is what Windows-1252 maps it to; in
    // Latin-1 it would be a control code.
    EXPECT_EQ(c.TextWidth("\x80"), metrics.horizontalAdvance(QString(QChar(0x20AC))));
    EXPECT_EQ(c.TextWidth("\x93\xE9"),
              metrics.horizontalAdvance(QString::fromUtf8("\u201C\u00E9")));
}

TEST(CanvasText, SurviveSurfaceRecreationAndClipping) {
    TDrawSurface s;
    TCanvas& c = s.Canvas();
    c.Font.Color = clWhite;
    c.Brush.setColor(clWhite);
    // Drawing text and a frame on a surface that has no size yet must not fail.
    c.TextOut(0, 0, "empty surface");
    c.FrameRect({0, 0, 5, 5});

    s.setSize(40, 20);
    c.Brush.Style = bsClear;
    // Drawing partly off the top-left of the surface must clip without failing.
    c.TextOut(-6, -4, "Wide");
    s.setSize(60, 30);
    // After the resize to 60 by 30, every pixel is 0 even though text was drawn at the old size,
    // so setSize leaves a zeroed surface.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x)
            ASSERT_EQ(s.pixel(x, y), 0u);
    c.TextOut(50, 25, "Off the edge");
    // ReleaseCanvas may be called twice in a row.
    s.ReleaseCanvas();
    s.ReleaseCanvas();
    bool anyLit = false;
    // Text starting at (50, 25) runs off the edge, yet the visible corner must still get some
    // drawn pixels.
    for (int32_t y = 25; y < 30; ++y)
        for (int32_t x = 50; x < 60; ++x)
            anyLit = anyLit || s.pixel(x, y) != 0;
    EXPECT_TRUE(anyLit);
}

} // namespace

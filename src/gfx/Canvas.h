#pragma once

#include "formats/Color.h"
#include "gfx/Fonts.h"
#include "gfx/Surface.h"

#include <memory>
#include <string_view>

class QImage;
class QPainter;

namespace quendra {

enum TBrushStyle : uint8_t { bsSolid, bsClear };

// The canvas brush. Assigning a colour to a clear brush makes it solid, as the
// window system's brush does; the frame loop depends on that.
class TBrush {
  public:
    TBrushStyle Style = bsSolid;

    TColor Color() const { return color_; }
    void setColor(TColor color) {
        color_ = color;
        if (Style == bsClear)
            Style = bsSolid;
    }

  private:
    TColor color_ = clWhite;
};

// Text and shape drawing on a surface. Drawing goes straight into the
// surface's pixel memory through a painter that stays open until `release`;
// everything is clipped to the surface, and an empty surface draws nothing.
class TCanvas {
  public:
    explicit TCanvas(TDrawSurface& surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont Font;
    TBrush Brush;
    // Hard-edged text by default, as the screens of the disc's time showed it.
    TextSmoothing Smoothing = TextSmoothing::None;

    // Draws one line of Windows-1252 text with the top-left of its cell at
    // (x, y). A brush that is not clear fills the cell first.
    void TextOut(int32_t x, int32_t y, std::string_view text);
    // A one-pixel frame in the brush colour just inside `r`; a clear brush
    // draws nothing.
    void FrameRect(const TRect& r);
    // Fills x1..x2-1 by y1..y2-1 with the brush (unless clear) and outlines the
    // same area with a one-pixel black pen.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    int32_t TextWidth(std::string_view text) const;
    // The cell height of the current font (the same for every text).
    int32_t TextHeight(std::string_view text) const;

    // Ends the open painter, if any; afterwards every pixel drawn is in the
    // surface memory and the surface may be recreated.
    void release();

  private:
    QPainter* painter();
    // Both cut to the surface; `r` must not be empty for `frame`.
    void fill(const TRect& r, TColor color);
    void frame(const TRect& r, TColor color);
    // The drawings themselves, with the state they were asked with.
    void drawText(int32_t x, int32_t y, std::string_view text, const TFont& font,
                  const TBrush& brush, TextSmoothing smoothing);
    void drawRectangle(const TRect& r, bool filled, TColor color);

    TDrawSurface& surface_;
    std::unique_ptr<QImage> image_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace quendra

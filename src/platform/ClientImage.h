#pragma once

#include <QImage>

namespace quendra {

class TMainForm;

inline constexpr int kClientWidth = 792;
inline constexpr int kClientHeight = 573;

// The main window's client area as a user sees it, drawn from the core alone
// (no window): the visible part of the back buffer with the banners' panels
// and pictures over it, or the black curtains with "Loading..." until the
// first frame. Painting the banners counts as their paint, as in a window.
QImage clientImage(TMainForm& form);

// Stands in for the banners' views where there is no window: each repaint a
// banner asks for is done at once, which keeps its animation going.
void connectHeadlessBannerViews(TMainForm& form);

} // namespace quendra

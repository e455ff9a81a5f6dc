#pragma once

#include "common/ScreenGeometry.h"

#include <QImage>

namespace quendra {

class TMainForm;

// The main window's client area as a user sees it, drawn from the core alone
// (no window): the visible part of the back buffer with the banners' panels
// and pictures over it, or the black curtains with "Loading..." until the
// first frame. Taking the picture is not a paint the banners asked for, so it
// never changes their animation's timing.
QImage clientImage(TMainForm& form);

// Stands in for the banners' views where there is no window: each repaint a
// banner asks for is done at once, so its animation starts with the load.
void connectHeadlessBannerViews(TMainForm& form);

} // namespace quendra

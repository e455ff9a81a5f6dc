#pragma once

#include <QImage>

namespace quendra {

class TMainForm;

inline constexpr int kClientWidth = 792;
inline constexpr int kClientHeight = 573;

// The main window's client area as a user sees it, drawn from the core alone
// (no window): the visible part of the back buffer, or the black curtains
// with "Loading..." until the first frame.
QImage clientImage(const TMainForm& form);

} // namespace quendra

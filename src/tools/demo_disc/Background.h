#pragma once

#include <QImage>

namespace quendra::demodisc {

// The 800 x 573 menu background (engine\images\mainbg.bmp): indigo with
// circuit traces and the magazine's emblem, a metal rail for the readme
// pictures, a track behind the title strip, and a pure black band with bays
// for the three banners.
QImage background();

} // namespace quendra::demodisc

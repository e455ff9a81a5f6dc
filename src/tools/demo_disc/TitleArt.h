#pragma once

#include "tools/demo_disc/Catalog.h"

#include <QImage>

namespace quendra::demodisc {

// A title's large panel: its scene, logo, tagline and demo sticker in a
// bevelled metal frame; outside the frame is the key colour (clFuchsia).
QImage largePanel(const DemoTitle& title);

// A title's strip tile: its scene with a short name, opaque.
QImage thumbnail(const DemoTitle& title);

// The spare pictures after the last title: a teaser for the next issue.
QImage nextMonthPanel(int issue);
QImage nextMonthThumbnail();

} // namespace quendra::demodisc

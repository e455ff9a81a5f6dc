#pragma once

#include <QImage>

namespace quendra::demodisc {

// The pictures of the "panels" image list. Shaped ones carry the key colour
// (clFuchsia) where the screen shows through.

// Thin rails that slide with the large panel: their top-left pixel is the key.
QImage slideThing();
QImage topSlider();

// The action pictures, normal and highlighted (under the pointer).
QImage installButtonPicture(bool highlighted);
QImage viewReadmePicture(bool highlighted);
QImage printReadmePicture(bool highlighted);

// "PANEL_DEM": the feature demo's panel, framed in the frame colour that the
// program reads from its pixel (10, 0).
QImage demoPanel();
// "PANEL_INFO": the rollover box; its pixel (3, 0) is the key colour.
QImage infoPanel();
// "PANEL_BOT2": the bar above the title strip.
QImage bottomPanel();

} // namespace quendra::demodisc

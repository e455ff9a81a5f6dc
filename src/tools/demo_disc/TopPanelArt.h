#pragma once

#include <QImage>

namespace quendra::demodisc {

// The 800 x 106 top panel: the masthead on the left and the seven section
// buttons, each inside its hot zone ("panel_top_none").
QImage topPanelWithButtons();
// The same panel with blank buttons, for a second disc ("panel_top_blank").
QImage topPanelBlank();
// An older top panel that stays in the list unused ("PANEL_TOP2").
QImage oldTopPanel();

} // namespace quendra::demodisc

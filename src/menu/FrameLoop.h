#pragma once

namespace quendra {

class TMainForm;

// One frame of the menu screen: advances every animation by one step, draws
// the whole screen into the back buffer in its fixed order and presents it.
void DXTimerTimer(TMainForm& form);

} // namespace quendra

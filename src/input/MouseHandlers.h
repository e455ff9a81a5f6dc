#pragma once

#include <cstdint>

namespace quendra {

class TMainForm;

// The mouse-move event of the screen `DxDraw`: records what lies under the
// pointer (client coordinates X, Y): the menu row, the hot zone and the
// pictures of the three action buttons. Draws nothing.
void DxDrawMouseMove(TMainForm& form, int32_t X, int32_t Y);

// The mouse-down event of `DxDraw`, for any button: acts on what the last
// pointer movement and the last frame recorded, not on the press position.
void DxDrawMouseDown(TMainForm& form);

} // namespace quendra

#pragma once

#include <cstdint>

namespace quendra {

class TMainForm;

// The modifier keys held with a key press.
struct TShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// The Down arrow's virtual-key code.
inline constexpr uint16_t VK_DOWN = 40;

// The key-down event of the main window, for every key (`Key` is the
// virtual-key code): the "s" box, one more "*" on the caption, the Alt state
// kept for the next activation; Alt + Down shows the credits and, on an
// editor's machine, opens the editor.
void FormKeyDown(TMainForm& form, uint16_t Key, TShiftState Shift);

} // namespace quendra

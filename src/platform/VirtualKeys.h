#pragma once

#include "input/KeyDown.h"

#include <QKeyEvent>

#include <cstdint>
#include <optional>

namespace quendra {

// Qt keys and Windows virtual-key codes, as a US keyboard gives them.

// The virtual-key code of a key press; nothing for keys that have none.
std::optional<uint16_t> virtualKeyCode(const QKeyEvent& event);

// The modifiers held, including the one whose key this is: Windows counts
// Alt as held in the key-down event of the Alt key itself.
TShiftState shiftStateOf(const QKeyEvent& event);

// A key press that gives a virtual-key code, for sending one.
struct QtKeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};
std::optional<QtKeyPress> qtKeyPressFor(uint16_t virtualKey);

} // namespace quendra

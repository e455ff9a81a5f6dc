#pragma once

#include "input/KeyDown.h"

#include <QKeyEvent>

#include <cstdint>
#include <optional>

namespace quendra {

// Qt keys and Windows virtual-key codes, as a US keyboard gives them.

// What a key with no virtual-key code of its own gives: letters outside the
// US layout, dead keys, keys Qt does not know.
inline constexpr uint16_t kNoVirtualKey = 0;

// The virtual-key code of a key press, kNoVirtualKey for keys that have none.
uint16_t virtualKeyCode(const QKeyEvent& event);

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

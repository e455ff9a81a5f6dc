#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace quendra;

TEST(VirtualKeys, QtKeysGiveTheirWindowsCodes) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},          {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},          {Qt::Key_Exclam, Qt::ShiftModifier, 49},
        {Qt::Key_Down, Qt::AltModifier, 40},      {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Return, Qt::NoModifier, 13},     {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},     {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_F1, Qt::NoModifier, 112},        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Alt, Qt::AltModifier, 18},       {Qt::Key_Shift, Qt::NoModifier, 16},
        {Qt::Key_5, Qt::KeypadModifier, 101},     {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Semicolon, Qt::NoModifier, 186}, {Qt::Key_Apostrophe, Qt::NoModifier, 222},
        {Qt::Key_Delete, Qt::NoModifier, 46},     {Qt::Key_Super_L, Qt::NoModifier, 91},
        {Qt::Key_Super_R, Qt::NoModifier, 92},    {Qt::Key_VolumeMute, Qt::NoModifier, 173},
        {Qt::Key_MediaPlay, Qt::NoModifier, 179}, {Qt::Key_Back, Qt::NoModifier, 166},
    };
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(virtualKeyCode(event), c.code) << std::hex << c.key;
    }
}

TEST(VirtualKeys, KeysWithoutACodeOfTheirOwnGiveNoKey) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_Adiaeresis, Qt::NoModifier},
        {Qt::Key_Adiaeresis, Qt::ShiftModifier},
        {Qt::Key_ssharp, Qt::NoModifier},
        {Qt::Key_Dead_Circumflex, Qt::NoModifier},
        {Qt::Key_Dead_Acute, Qt::AltModifier},
        {Qt::Key_unknown, Qt::NoModifier},
        {0, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(virtualKeyCode(event), kNoVirtualKey) << std::hex << c.key;
    }
}

TEST(VirtualKeys, AModifierKeyCountsAsHeldInItsOwnPress) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool shift, alt, ctrl;
    } cases[] = {
        {Qt::Key_Alt, Qt::NoModifier, false, true, false},
        {Qt::Key_Shift, Qt::NoModifier, true, false, false},
        {Qt::Key_Control, Qt::NoModifier, false, false, true},
        {Qt::Key_Down, Qt::AltModifier | Qt::ControlModifier, false, true, true},
        {Qt::Key_A, Qt::NoModifier, false, false, false},
    };
    for (const auto& c : cases) {
        TShiftState shift = shiftStateOf(QKeyEvent(QEvent::KeyPress, c.key, c.modifiers));
        EXPECT_EQ((std::tuple{shift.shift, shift.alt, shift.ctrl}),
                  (std::tuple{c.shift, c.alt, c.ctrl}))
            << std::hex << c.key;
    }
}

TEST(VirtualKeys, EveryCodeSentBackGivesTheSameCode) {
    for (int code = 0; code < 256; ++code) {
        std::optional<QtKeyPress> press = qtKeyPressFor(uint16_t(code));
        if (!press)
            continue;
        QKeyEvent event(QEvent::KeyPress, press->key, press->modifiers);
        EXPECT_EQ(virtualKeyCode(event), code) << code;
    }
    EXPECT_TRUE(qtKeyPressFor(kNoVirtualKey));
    EXPECT_TRUE(qtKeyPressFor(40));
    EXPECT_TRUE(qtKeyPressFor(101));
    EXPECT_FALSE(qtKeyPressFor(7));
}

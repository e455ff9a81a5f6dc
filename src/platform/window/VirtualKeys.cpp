/*
 * Converts between Qt key events and Windows virtual-key codes in both directions. Two tables are
 * used: kKeys for the main keyboard and kKeypadKeys for keypad operators. Letters, digits, keypad
 * digits and function keys are computed by range. Modifier state is taken separately, from the
 * event's flags and the pressed key itself.
 */
#include "platform/window/VirtualKeys.h"

#include <utility>

namespace quendra {

namespace {

// Keys other than letters and digits, whose Qt codes equal their virtual-key
// codes. Where several Qt keys give one code, the unshifted key comes first.
constexpr std::pair<int, uint16_t> kKeys[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},       {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},          {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},         {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},        {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},       {Qt::Key_Printer, 42},
    {Qt::Key_Execute, 43},      {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},         {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},      {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},         {Qt::Key_Sleep, 95},
    {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145},
    {Qt::Key_Back, 166},        {Qt::Key_Forward, 167},
    {Qt::Key_Refresh, 168},     {Qt::Key_Stop, 169},
    {Qt::Key_Search, 170},      {Qt::Key_Favorites, 171},
    {Qt::Key_HomePage, 172},    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},  {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},   {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},   {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_MediaPlay, 179},   {Qt::Key_LaunchMail, 180},
    {Qt::Key_LaunchMedia, 181}, {Qt::Key_Launch0, 182},
    {Qt::Key_Launch1, 183},     {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},        {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},  {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},     {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},   {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},  {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},   {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// The numeric keypad: digits give 96 to 105.
constexpr std::pair<int, uint16_t> kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Slash, 111},
};
constexpr uint16_t kKeypadZero = 96;
// F1 to F24 map to 112 to 135; the Qt codes of these keys are consecutive.
constexpr int kFunctionKeys = 24;
constexpr uint16_t kF1 = 112;

// Qt codes for A to Z and 0 to 9 equal their ASCII values, which are also their virtual-key codes.
bool isLetterOrDigit(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace

uint16_t virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    // The keypad is checked first because its operators share Qt codes with main-keyboard keys:
    // keypad 7 gives 96 + 7 = 103, and keypad * gives 106 where the main * gives '8'. Other keypad
    // keys fall through to the general mapping.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return uint16_t(kKeypadZero + (key - Qt::Key_0));
        for (auto [qtKey, code] : kKeypadKeys) {
            if (qtKey == key)
                return code;
        }
    }
    if (isLetterOrDigit(key))
        return uint16_t(key);
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return uint16_t(kF1 + (key - Qt::Key_F1));
    for (auto [qtKey, code] : kKeys) {
        if (qtKey == key)
            return code;
    }
    // Keys in neither range nor table end here.
    return kNoVirtualKey;
}

TShiftState shiftStateOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    const int key = event.key();
    TShiftState shift;
    // Pressing a modifier key sets its own flag even when the event's modifiers do not include it
    // yet.
    shift.shift = held.testFlag(Qt::ShiftModifier) || key == Qt::Key_Shift;
    shift.alt = held.testFlag(Qt::AltModifier) || key == Qt::Key_Alt || key == Qt::Key_AltGr;
    // AltGr counts as both Alt and Ctrl.
    shift.ctrl =
        held.testFlag(Qt::ControlModifier) || key == Qt::Key_Control || key == Qt::Key_AltGr;
    return shift;
}

// Rebuilds a key press from a code, checking in the same order as above, so the first table entry
// for a code wins: 186 gives Qt::Key_Semicolon and 9 gives Qt::Key_Tab.
std::optional<QtKeyPress> qtKeyPressFor(uint16_t virtualKey) {
    // kNoVirtualKey gives a press of Qt::Key_unknown rather than no press.
    if (virtualKey == kNoVirtualKey)
        return QtKeyPress{Qt::Key_unknown, Qt::NoModifier};
    // Codes 48 to 57 are taken here as digits, so the shifted digit entries of kKeys are never
    // reached in this direction.
    if (isLetterOrDigit(virtualKey))
        return QtKeyPress{virtualKey, Qt::NoModifier};
    if (virtualKey >= kF1 && virtualKey < kF1 + kFunctionKeys)
        return QtKeyPress{Qt::Key_F1 + (virtualKey - kF1), Qt::NoModifier};
    if (virtualKey >= kKeypadZero && virtualKey < kKeypadZero + 10)
        return QtKeyPress{Qt::Key_0 + (virtualKey - kKeypadZero), Qt::KeypadModifier};
    for (auto [qtKey, code] : kKeypadKeys) {
        if (code == virtualKey)
            return QtKeyPress{qtKey, Qt::KeypadModifier};
    }
    for (auto [qtKey, code] : kKeys) {
        if (code == virtualKey)
            return QtKeyPress{qtKey, Qt::NoModifier};
    }
    // A code in no range and no table has no Qt key.
    return std::nullopt;
}

} // namespace quendra

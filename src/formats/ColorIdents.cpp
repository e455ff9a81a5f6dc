/*
 * Maps the colour identifiers of image-list files to colour values and back through one fixed
 * table of 42 pairs: sixteen plain $00BBGGRR colours, then 25 system colours in the order of the
 * scheme table that resolveColor reads, then clNone. Both lookups are linear scans from the top.
 */
#include "formats/ColorIdents.h"

#include "common/Text.h"

#include <array>

namespace quendra {

namespace {

struct ColorIdent {
    std::string_view name;
    TColor color;
};

// The high-byte flag that resolveColor treats as a system colour; adding an index from 0 to 24
// gives clScrollBar through clInfoBk.
constexpr TColor kSystemColor = 0x80000000;

constexpr std::array<ColorIdent, 42> kColorIdents = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clScrollBar", kSystemColor + 0},
    {"clBackground", kSystemColor + 1},
    {"clActiveCaption", kSystemColor + 2},
    {"clInactiveCaption", kSystemColor + 3},
    {"clMenu", kSystemColor + 4},
    {"clWindow", kSystemColor + 5},
    {"clWindowFrame", kSystemColor + 6},
    {"clMenuText", kSystemColor + 7},
    {"clWindowText", kSystemColor + 8},
    {"clCaptionText", kSystemColor + 9},
    {"clActiveBorder", kSystemColor + 10},
    {"clInactiveBorder", kSystemColor + 11},
    {"clAppWorkSpace", kSystemColor + 12},
    {"clHighlight", kSystemColor + 13},
    {"clHighlightText", kSystemColor + 14},
    {"clBtnFace", kSystemColor + 15},
    {"clBtnShadow", kSystemColor + 16},
    {"clGrayText", kSystemColor + 17},
    {"clBtnText", kSystemColor + 18},
    {"clInactiveCaptionText", kSystemColor + 19},
    {"clBtnHighlight", kSystemColor + 20},
    {"cl3DDkShadow", kSystemColor + 21},
    {"cl3DLight", kSystemColor + 22},
    {"clInfoText", kSystemColor + 23},
    {"clInfoBk", kSystemColor + 24},
    {"clNone", clNone},
}};

} // namespace

// Names are compared with sameText, so a name that differs only in letter case finds the entry; an
// unknown name gives nothing.
std::optional<TColor> colorFromIdent(std::string_view name) {
    for (const ColorIdent& ident : kColorIdents) {
        if (sameText(ident.name, name)) {
            return ident.color;
        }
    }
    return std::nullopt;
}

// The match is on all 32 bits, so a system colour or clNone finds its name only in its unresolved
// form.
std::optional<std::string_view> identFromColor(TColor color) {
    for (const ColorIdent& ident : kColorIdents) {
        if (ident.color == color) {
            return ident.name;
        }
    }
    return std::nullopt;
}

} // namespace quendra

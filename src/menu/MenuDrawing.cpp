// The section buttons' outline and blue glow, the separator line under the
// top panel, and the drop-down box of the open section with its rows.
#include "common/ScreenGeometry.h"
#include "form/FormFonts.h"
#include "form/MainForm.h"
#include "form/SectionKeys.h"
#include "menu/FrameSteps.h"

#include <cstdlib>
#include <string_view>

namespace quendra {

namespace {
// Copies the button's section rectangle into the shared menu fields, which buttonRectangle and
// dropDownBox read back later; the drop-down's height, menuHeight, is left as it was.
void setMenuRectangle(ScreenState& s, const SectionButton& button) {
    const SectionRect r = sectionRect(button);
    s.menuLeft = r.left;
    s.menuTop = r.top;
    s.menuWidth = r.width;
    s.menuBottom = r.bottom;
}

// Right edge is left plus width: left 100 with width 80 gives right 180.
TRect buttonRectangle(const ScreenState& s) {
    return {s.menuLeft, s.menuTop, s.menuLeft + s.menuWidth, s.menuBottom};
}

// The box starts at the button's bottom edge and reaches menuHeight further down, so with
// menuHeight 0 it has no height.
TRect dropDownBox(const ScreenState& s) {
    return {s.menuLeft, s.menuBottom, s.menuLeft + s.menuWidth, s.menuBottom + s.menuHeight};
}

// The box is filled and then framed, both in the frame colour.
void drawBox(Frame& f, const TRect& box) {
    TCanvas& c = f.canvas;
    c.Brush.setColor(f.s.frameColour);
    c.Rectangle(box.left, box.top, box.right, box.bottom);
    f.back.ReleaseCanvas();
    c.Brush.setColor(f.s.frameColour);
    c.FrameRect(box);
    f.back.ReleaseCanvas();
}
} // namespace

// Outlines the hovered section button only while nothing else claims the top panel: not on the
// second disc, no panel sliding (panelState 0), no section open, and the hovered key not an action
// key.
void drawHoverOutline(Frame& f) {
    ScreenState& s = f.s;
    if (s.discTwo || s.hoverKey == kNoZone || s.panelState != 0 || s.activeSection != kNoZone ||
        isActionKey(s.hoverKey))
        return;
    // When the key names no section button, the rectangle from an earlier call stays in the menu
    // fields.
    if (const SectionButton* button = findSectionButton(s.hoverKey))
        setMenuRectangle(s, *button);
    TCanvas& c = f.canvas;
    c.Brush.Style = bsClear;
    c.Brush.setColor(s.frameColour);
    // Keys starting with '*' get no outline, though the brush is still set up for them.
    if (!s.hoverKey.empty() && s.hoverKey.front() != '*')
        c.FrameRect(buttonRectangle(s));
    f.back.ReleaseCanvas();
}

// Each frame either anchors the rectangle to the open section's button or, with no section open,
// shrinks a leftover drop-down and redraws it. With lines of 12, menuHeight goes 60, 36, 12, and
// stops there because 12 is not more than one line.
void menuRectangleOrCollapse(Frame& f) {
    ScreenState& s = f.s;
    if (hasDropDown(s.activeSection)) {
        setMenuRectangle(s, *findSectionButton(s.activeSection));
    } else if (s.activeSection == kNoZone && f.menuLineHeight < s.menuHeight) {
        // Two lines per frame, under whichever button the rectangle last held.
        s.menuHeight -= 2 * f.menuLineHeight;
        drawBox(f, dropDownBox(s));
    }
}

// Takes the rectangle straight from the section button rather than from the menu fields, and
// returns an empty rectangle on the second disc or when nothing is hovered or open.
TRect highlightRectangle(const ScreenState& s) {
    if (s.discTwo || (s.hoverKey == kNoZone && s.activeSection == kNoZone))
        return {};
    // The active section wins over the hovered button.
    for (std::string_view key : {std::string_view(s.activeSection), std::string_view(s.hoverKey)})
        if (const SectionButton* button = findSectionButton(key)) {
            const SectionRect r = sectionRect(*button);
            return {r.left, r.top, r.left + r.width, r.bottom};
        }
    return {};
}

// The separator is one pixel high at kSeparatorRow. The short stretch is always drawn, and the
// full-width line is drawn over it only while the shown panel is raised.
void drawSeparatorLine(Frame& f) {
    ScreenState& s = f.s;
    TCanvas& c = f.canvas;
    c.Brush.Style = bsClear;
    c.Brush.setColor(s.frameColour);
    c.FrameRect({0, kSeparatorRow, kSeparatorShortEnd, kSeparatorRow + 1});
    f.back.ReleaseCanvas();
    // Across the whole width while the shown panel is up out of the way.
    const Sprite& shown = shownPanel(s);
    // The panel's top plus its height is its bottom edge, so this holds when that edge is above
    // kPanelClearBottom.
    if (shown.y < kPanelClearBottom - pictureHeight(shown)) {
        c.FrameRect({0, kSeparatorRow, kScreenWidth, kSeparatorRow + 1});
        f.back.ReleaseCanvas();
    }
    c.Brush.Style = bsClear;
    f.back.ReleaseCanvas();
}

// Grows the open section's box by one line per frame until it holds every row of menusource, then
// marks it fully open. A pointer outside the button and the box together closes the section, but
// the box is still drawn this frame.
void drawDropDownMenu(Frame& f) {
    ScreenState& s = f.s;
    if (s.hoverKey.empty() || s.hoverKey.front() == '*' || s.activeSection == kNoZone)
        return;
    const auto rows = f.form.controls.menusource.rows.size();
    // Compared as doubles because the exact line height can be fractional: 5 rows of 14.5 need a
    // menuHeight of 72.5.
    if (s.menuHeight >= double(rows) * menuLineExact(menusourceFont()))
        f.menuFullyOpen = true;
    else
        s.menuHeight += f.menuLineHeight;

    // The hit area spans the button and the box under it as one rectangle, edges included.
    const bool inside = s.menuLeft <= s.mouseX && s.mouseX <= s.menuLeft + s.menuWidth &&
                        s.menuTop <= s.mouseY && s.mouseY <= s.menuBottom + s.menuHeight;
    if (!inside)
        s.activeSection = kNoZone;
    drawBox(f, dropDownBox(s));
}

// The menusource control covers the box only once it is fully open; until then it is parked off
// screen.
void drawMenuRows(Frame& f) {
    ScreenState& s = f.s;
    auto& menusource = f.form.controls.menusource;
    if (!f.menuFullyOpen) {
        // Off the screen, so that no row can be under the pointer.
        menusource.Left = kMenuRowsParkedLeft;
        return;
    }
    menusource.Left = s.menuLeft + 5;
    menusource.Top = s.menuBottom;
    menusource.Width = s.menuWidth;

    TCanvas& c = f.canvas;
    c.Font = menusourceFont();
    c.Font.Style = {};
    // Each row is cut to a fixed number of characters, with its own limit for the "demos" section.
    const size_t cut = size_t(s.activeSection == "demos" ? kDemosMenuRowLength : kMenuRowLength);
    // A font height can be negative, so rows are spaced by its magnitude.
    const int32_t pitch = std::abs(c.Font.Height);
    for (size_t r = 0; r < menusource.rows.size(); ++r) {
        // Only the row whose index equals menuHoverItem is orange.
        c.Font.Color = int64_t(r) == s.menuHoverItem ? clMenuOrange : clWhite;
        c.TextOut(s.menuLeft + 5, s.menuBottom + int32_t(r) * pitch,
                  std::string_view(menusource.rows[r]).substr(0, cut));
    }
}

} // namespace quendra

#include "form/MainForm.h"
#include "form/SectionKeys.h"
#include "input/PressActions.h"
#include "input/ShellOpen.h"

namespace quendra {

namespace {

// A row of the Support or mascot menu: the line after its caption is a page,
// an address or a program.
void chooseTarget(TMainForm& form, const std::string& entry) {
    ScreenState& s = form.state;
    if (form.source.FindLine(entry) <= 0)
        return;
    const std::string& target = form.source.MarkerValue(entry);
    // An empty target names no page: the row does nothing.
    if (target == "showgame" || target.empty())
        return;
    if (target.size() > 4 && target.starts_with("*X")) {
        ShellOpen(form, target.substr(2));
        s.navigatePending = false;
        return;
    }
    // The current directory text ends in a separator, like a drive's root.
    s.pendingUrl = target.starts_with("htt") ? target : form.rootText() + target;
    s.navigatePending = true;
    s.panelState = 1;
}

// A row of the Demos, Utilities or Add-Ons menu: the line above the name is
// read as a block's begin marker and selects that block.
void chooseEntry(TMainForm& form, const std::string& entry) {
    ScreenState& s = form.state;
    const int32_t index = form.source.FindLine(entry);
    if (index <= 0)
        return;
    s.shownSlot = s.selectedSlot;
    // A line whose number part is not digits, or a number with no slot (a
    // program line of a pair above the name), leaves the selection alone:
    // the frame loop only knows the slots of the disc.
    const auto slot = BlockNumberOf(form.source.at(index - 1));
    if (slot && *slot < s.spriteCount)
        s.selectedSlot = *slot;
    if (s.activeSection == "utility" || s.activeSection == "add-ons")
        ShellOpen(form, form.source.MarkerValue(entry));
}

} // namespace

void MenuChoice(TMainForm& form) {
    ScreenState& s = form.state;
    s.pendingCommand.clear();
    if (s.activeSection == kInstallNowKey) {
        if (form.source.FindLine(beginMarker(s.selectedSlot)) > 0)
            ShellOpen(form, "Exes/" + form.source.BlockLine(s.selectedSlot, 7));
        s.pendingCommand.clear();
    }
    const auto& rows = form.controls.menusource.rows;
    const int32_t row = s.menuHoverItem;
    if (row >= 0 && size_t(row) < menudests.size() && size_t(row) < rows.size()) {
        const std::string entry = rows[size_t(row)];
        if (s.activeSection == "support" || s.activeSection == "saffron")
            chooseTarget(form, entry);
        else
            chooseEntry(form, entry);
    }
    s.activeSection = kNoZone;
}

} // namespace quendra

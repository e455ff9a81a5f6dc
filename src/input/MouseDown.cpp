#include "app/MainForm.h"
#include "input/MouseHandlers.h"
#include "input/PressActions.h"
#include "input/ShellOpen.h"

namespace quendra {

namespace {

bool isMenuSection(std::string_view key) {
    return key == "utility" || key == "demos" || key == "support" || key == "add-ons" ||
           key == "saffron";
}

// A press with no menu open acts on the hot zone under the pointer.
void HotZoneAction(TMainForm& form) {
    ScreenState& s = form.state;
    const std::string key = s.hoverKey;
    if (key == "*viewreadme")
        ViewReadme(form);
    else
        form.controls.Panel4.visible = false;
    if (key == "*printreadme")
        PrintReadme(form);
    if (key == "*installnow") {
        // "no" is passed on like any other path: the shell finds nothing.
        s.activeSection = key;
        s.pendingCommand = form.source.BlockLine(s.selectedSlot, 5);
        ShellOpen(form, s.pendingCommand);
        s.pendingCommand.clear();
    }
    if (isMenuSection(key))
        s.activeSection = key;
    if (key == "database")
        ShellOpen(form, "Databases/Databases.exe");
    FillMenuRows(form);
    // The rest of the handler has run; the program ends once it returns.
    if (key == "exit")
        form.ShutDown();
}

} // namespace

void DxDrawMouseDown(TMainForm& form) {
    ScreenState& s = form.state;
    // Presses inside the page view go to the view itself, so a press here
    // means the page is done with.
    if (form.controls.WebBrowser1.Left == -3)
        form.controls.WebBrowser1.Left = 803;
    if (s.hoverTile >= 0)
        s.selectedSlot = s.hoverTile;
    if (s.hoverTile >= 0 || s.hoverKey != "none")
        form.PlaySound("rollover");
    if (s.activeSection != "none") {
        form.PlaySound("klick");
        MenuChoice(form);
    } else {
        HotZoneAction(form);
    }
}

} // namespace quendra

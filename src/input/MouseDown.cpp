#include "common/ScreenGeometry.h"
#include "form/MainForm.h"
#include "form/SectionKeys.h"
#include "input/MouseHandlers.h"
#include "input/PressActions.h"
#include "input/ShellOpen.h"

namespace quendra {

namespace {

// A press with no menu open acts on the hot zone under the pointer.
void HotZoneAction(TMainForm& form) {
    ScreenState& s = form.state;
    const std::string key = s.hoverKey;
    if (key == kViewReadmeKey)
        ViewReadme(form);
    else
        form.controls.Panel4.visible = false;
    if (key == kPrintReadmeKey)
        PrintReadme(form);
    if (key == kInstallNowKey) {
        // "no" is passed on like any other path: the shell finds nothing.
        s.activeSection = key;
        s.pendingCommand = form.source.BlockLine(s.selectedSlot, 5);
        ShellOpen(form, s.pendingCommand);
        s.pendingCommand.clear();
    }
    if (hasDropDown(key))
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
    if (isPageShown(form.controls.WebBrowser1.Left))
        form.controls.WebBrowser1.Left = kPageHiddenLeft;
    if (s.hoverTile >= 0)
        s.selectedSlot = s.hoverTile;
    if (s.hoverTile >= 0 || s.hoverKey != kNoZone)
        form.PlaySound("rollover");
    if (s.activeSection != kNoZone) {
        form.PlaySound("klick");
        MenuChoice(form);
    } else {
        HotZoneAction(form);
    }
}

} // namespace quendra

/*
 * Sends the pending command to the page view or the shell, then empties it.
 */
#include "input/DeferredLaunch.h"

#include "form/MainForm.h"
#include "input/ShellOpen.h"

namespace quendra {

void DeferredLaunch(TMainForm& form) {
    ScreenState& s = form.state;
    // Disabled before the empty check, so the timer stops even when nothing is pending.
    form.launchit.setEnabled(false);
    if (s.pendingCommand.empty())
        return;
    if (s.pendingCommand.starts_with("htt")) {
        s.pendingUrl = s.pendingCommand;
        s.navigatePending = true;
        s.panelState = 1;
    } else {
        ShellOpen(form, s.pendingCommand);
    }
    s.pendingCommand.clear();
}

} // namespace quendra

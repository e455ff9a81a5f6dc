#pragma once

namespace quendra {

class TMainForm;

// The tick of the one-shot timer `launchit`: opens the pending command, 600
// ms after a banner click left it. An address beginning "htt" is shown in the
// page view; anything else goes to the shell.
void DeferredLaunch(TMainForm& form);

} // namespace quendra

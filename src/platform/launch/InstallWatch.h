#pragma once

#include "common/DiscFileAccess.h"
#include "launch/Launch.h"

namespace quendra {

// Before a disc's Windows program starts: keeps the launch pending, with the
// prefix's shortcuts as they are and the disc it starts from (label, serial,
// letter, image with its size and digest, or folder), so what an installer
// installs is noticed once the prefix's Wine has ended (see
// settlePendingInstalls). A failure is said on stderr; the launch goes on.
void watchForInstall(const LaunchSetting& setting, const DiscFileAccess& disc);

} // namespace quendra

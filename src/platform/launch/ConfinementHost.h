#pragma once

#include "launch/Confinement.h"

namespace quendra {

// What of this machine a confined program may be shown (see ConfinementHost):
// the system's top-level links and folders, the files of kConfinedEtc and
// kNetworkEtc that exist, the X11 socket DISPLAY names with its XAUTHORITY
// file (~/.Xauthority when unset), the Wayland socket WAYLAND_DISPLAY names,
// PulseAudio's and PipeWire's sockets in XDG_RUNTIME_DIR (or PULSE_SERVER's),
// /dev/snd and /dev/dri.
ConfinementHost findConfinementHost();

} // namespace quendra

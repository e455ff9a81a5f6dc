#pragma once

#include <string>

namespace quendra::demodisc {

// The demo disc's period programs, as the build assembled and compiled them
// from programs/: the bytes of each file.

// A DOS installer (an MZ program without a new header). It shows its title
// and writes C:\PROBEDOS.TXT: its drive, whether MSCDEX calls it a CD-ROM,
// the drive's volume label, its own path and its working directory, one
// "key=value" a line.
std::string dosSetupProgram();

// A Windows installer for 32-bit and for 64-bit Windows. It writes the file
// $QUENDRA_PROBE_FILE names (a Windows path), else
// C:\quendra-probe-windows32.txt or ...64.txt: "program", "drive", "type"
// (GetDriveType: 5 is a CD-ROM), "label", "serial", "filesystem", "path" and
// "cwd", one "key=value" a line; then shows it in a message box that closes
// by itself after a second and a half.
std::string windowsSetup32Program();
std::string windowsSetup64Program();

// A real installer made by NSIS: it installs the 32-bit program above as
// Pebble.exe into Program Files\Pebble Panic for all users, with a Start-menu
// folder (the program, a readme, the uninstaller), a desktop shortcut with
// arguments, an uninstall entry under HKLM and Uninstall.exe; it shows only
// its progress and closes by itself.
std::string pebbleSetupProgram();

} // namespace quendra::demodisc

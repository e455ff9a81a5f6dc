#pragma once

#include "common/DiscFileAccess.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Which runner a name the shell is asked to open needs. The file's first
// bytes decide, not its name, where they can:
//   ELF or "#!" with an execute bit     Native (whatever its name)
//   MZ/ZM, valid new header at "PE"     Windows64 or Windows32 by its machine
//   MZ/ZM, new header at "NE"           Windows16
//   MZ/ZM, any other or no new header   DosProgram (LE, LX: DOS extenders)
//   ".com" without MZ                   DosProgram
//   ".bat"                              DosBatch
//   ".msi"                              WindowsInstaller
//   an address, a folder, anything else Document (the desktop opens it)
// What cannot be started says why: ".exe" without MZ, a PE of another machine
// or a DLL, ".pif" and ".lnk".
enum class ProgramKind {
    Missing, // no such file
    Unsupported,
    Native,
    Windows64,
    Windows32,
    Windows16,
    DosProgram,
    DosBatch,
    WindowsInstaller,
    Document,
};

// "a 32-bit Windows program", for messages.
std::string describe(ProgramKind kind);

struct LaunchPlan {
    ProgramKind kind = ProgramKind::Missing;
    // An address as given (Document); empty for a file.
    std::string address;
    // The file or folder on this machine when the disc is a folder (or the
    // name reaches a drive of the drive map); nothing on a disc image.
    std::optional<std::filesystem::path> localFile;
    // A disc file's path from the disc root as the disc spells it, with '\'
    // ("COURIER\SETUP.EXE"); empty for an address and a file off the disc.
    std::string pathOnDisc;
    // Why nothing can start, for Missing and Unsupported.
    std::string reason;

    // The path as a program sees it with the disc as drive `letter`:
    // onDrive('D') is "D:\COURIER\SETUP.EXE".
    std::string onDrive(char letter) const;

    friend bool operator==(const LaunchPlan&, const LaunchPlan&) = default;
};

// Plans how `name` (an address, or a disc path as the disc data spells it)
// opens. The file is read through `disc`, so folders and images answer alike.
// A native program needs its execute bit on a folder disc; a disc image's
// files have none, and the launch copy marks those that start as native
// programs executable, so there the first bytes alone decide.
LaunchPlan planLaunch(std::string_view name, const DiscFileAccess& disc);

// "scheme:" of two or more characters first (a drive letter is one).
bool isAddress(std::string_view name);

} // namespace quendra

#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"
#include "launch/LaunchPlan.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

class TMainForm;

// Asks the shell to open `name` (a program, a document, a folder or an
// address): the system's one way of starting anything outside itself. The
// name is passed whole, however long; the shell's result is not reported.
// Names come from the disc's data and pages, so a path that leaves the disc
// (see staysOnDisc) is refused with one line on stderr.
void ShellOpen(TMainForm& form, const std::string& name);

// Whether a name given to the shell stays on the disc. A path relative to the
// disc root must not climb above it with ".."; a path on a drive letter goes
// through the drive map and must not climb above that drive's root; an
// absolute path of this machine ("/bin/sh", "\\bin\\sh") leaves the disc. A
// name the system joined to the current directory text `rootText` is read
// from after that text. Addresses ("http://...") are no paths and stay.
bool staysOnDisc(std::string_view name, std::string_view rootText);

// Which runners this machine has on PATH.
struct Runners {
    bool wine = false;
    bool dosbox = false;
};

// How this machine opens a name the shell is asked to open (see planLaunch
// for how its kind is judged):
//   an address, a folder, a document     xdg-open ADDRESS or FILE
//   a native program                     FILE
//   a Windows program (16, 32, 64-bit)   wine FILE
//   a Windows installer package (.msi)   wine msiexec /i FILE
//   a DOS program or batch file          dosbox, the disc as CD-ROM drive D: (see
//                                        dosboxAutoexec), given as "-c" commands
// Names are disc paths: any letter case, '\' for '/', drive letters, relative
// to the disc root of `disc`, a folder of this machine. Programs start in the
// disc root, as on the disc's own machine.
struct ShellCommand {
    // Empty when nothing can be started; `failure` then says why.
    std::string program;
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory;
    std::string failure;
    // What the name was judged to be.
    LaunchPlan plan;

    friend bool operator==(const ShellCommand&, const ShellCommand&) = default;
};

ShellCommand planShellOpen(std::string_view name, const DiscFileAccess& disc, Runners runners);

// Whether an executable of that name is on PATH.
bool programOnPath(std::string_view program);

} // namespace quendra

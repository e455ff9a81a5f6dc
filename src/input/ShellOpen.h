#pragma once

#include "common/DiscPaths.h"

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

// How this machine opens a name the shell is asked to open:
//   an address (http://, https:// or another scheme)  xdg-open ADDRESS
//   a folder, or a document                            xdg-open FILE
//   a native program (execute bit, "#!" or ELF)        FILE, even if named .exe
//   a Windows program (.exe .com .bat .msi)            wine FILE (msiexec for .msi)
// Names are disc paths: any letter case, '\' for '/', drive letters, relative
// to the disc root. Programs start in the disc root, as on the disc's own
// machine.
struct ShellCommand {
    // Empty when nothing can be started; `failure` then says why.
    std::string program;
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory;
    std::string failure;

    friend bool operator==(const ShellCommand&, const ShellCommand&) = default;
};

ShellCommand planShellOpen(std::string_view name, const DiscPaths& paths, bool wineInstalled);

// "scheme:" of two or more characters first (a drive letter is one).
bool isAddress(std::string_view name);

// Whether an executable of that name is on PATH.
bool programOnPath(std::string_view program);

} // namespace quendra

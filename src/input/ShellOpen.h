#pragma once

#include "launch/LaunchPlan.h"

#include <string>
#include <string_view>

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

// Whether an executable of that name is on PATH.
bool programOnPath(std::string_view program);

} // namespace quendra

/*
 * Guards shell opens of names from the disc data and finds programs on the search path. ShellOpen
 * checks each name with staysOnDisc, against the current directory text, before handing it to the
 * platform.
 */
#include "input/ShellOpen.h"

#include "common/DiscPaths.h"
#include "common/Error.h"
#include "common/Text.h"
#include "form/MainForm.h"
#include "launch/LaunchPlan.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

void ShellOpen(TMainForm& form, const std::string& name) {
    // A refused name is only reported on standard error; nothing is opened and the caller is not
    // told.
    if (!staysOnDisc(name, form.rootText())) {
        std::cerr << "quendra: " << messages::outsideDisc("the disc names \"" + name + "\"")
                  << "\n";
        return;
    }
    form.platform().shellOpen(name);
}

bool staysOnDisc(std::string_view name, std::string_view rootText) {
    if (isAddress(name))
        return true;
    // The current directory text is stripped first, otherwise a two-character drive prefix. Any
    // other leading slash or backslash marks an absolute path, which is refused.
    if (name.starts_with(rootText))
        name.remove_prefix(rootText.size());
    else if (isDriveSpec(name))
        name.remove_prefix(2);
    else if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return false;
    return !climbsAboveStart(name);
}

bool programOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view folders(path);
    // PATH is split at ':'. Empty entries are skipped, and the last entry is the text after the
    // final ':'.
    while (true) {
        const size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        if (!folder.empty()) {
            const fs::path candidate = fs::path(folder) / program;
            std::error_code ec;
            // The candidate must be a regular file the process may execute; an error while
            // checking counts as not found.
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        if (end == std::string_view::npos)
            return false;
        folders.remove_prefix(end + 1);
    }
}

} // namespace quendra

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

// What a Windows shortcut (.lnk) says, its text as UTF-8.
struct ShellLink {
    // The target as an absolute Windows path: from the link information's
    // local base path (and common path suffix), else from the target's item
    // ID list; empty when the shortcut has neither (see relativePath).
    std::string targetPath;
    // The target relative to the shortcut's own folder, when it has one.
    std::string relativePath;
    std::string arguments;
    std::string workingFolder;
    std::string description;
    std::string iconLocation;
    int32_t iconIndex = 0;
};

constexpr const char* kShellLinkInvalid = "Shortcut is invalid";

// Reads a shell link file. Every size and offset is checked against the
// bytes; a file that is not a shell link, or is cut short or damaged
// anywhere it is read, throws Error "Shortcut is invalid: <why>".
ShellLink readShellLink(std::string_view bytes);

} // namespace quendra

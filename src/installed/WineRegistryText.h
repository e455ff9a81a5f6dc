#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// A key of a Wine prefix's registry file (user.reg, system.reg) with its
// string values, all as UTF-8. Key paths keep single backslashes
// ("Software\Microsoft\..."); value names are as written, "@" the default.
struct RegistryKey {
    std::string path;
    std::map<std::string, std::string> strings;
};

// The keys of a registry file's text whose path starts with `under` (letter
// case ignored), with their plain and expandable string values. Lines that
// do not read as a key or a string value are passed over: the file is the
// prefix's programs' to write, and one odd line must not hide the others.
std::vector<RegistryKey> registryKeysUnder(std::string_view text, std::string_view under);

} // namespace quendra

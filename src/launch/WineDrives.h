#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Wine keeps a prefix's drive letters in lower case ("d:" in dosdevices and
// the registry); programs and people see them in upper case ("D:").
char prefixDriveLetter(char letter);
char shownDriveLetter(char letter);
// "D:" for 'd' or 'D', for messages.
std::string driveName(char letter);

// The drive letters of a Wine prefix (its `dosdevices` links, "d" -> the
// folder it stands for; a letter with no link is free) and which of their
// folders are Quendra's own.
struct WineDriveLetters {
    std::map<char, std::string> taken;
    std::function<bool(const std::string& target)> isOwn;
};

// The letter the disc takes in a prefix: D when it is free or already
// Quendra's; else a later letter that is Quendra's; else the first free one
// from E on. Nothing when every letter up to Y is someone else's.
std::optional<char> discDriveLetter(const WineDriveLetters& letters);

// Whether a prefix's system.reg text gives `letter` the type CD-ROM
// (HKLM\Software\Wine\Drives, value "d:" = "cdrom").
bool registryMarksCdrom(std::string_view systemReg, char letter);

} // namespace quendra

#include "launch/WineDrives.h"

namespace quendra {

char prefixDriveLetter(char letter) {
    return letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
}

char shownDriveLetter(char letter) {
    return letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
}

std::string driveName(char letter) {
    return std::string(1, shownDriveLetter(letter)) + ":";
}

std::optional<char> discDriveLetter(const WineDriveLetters& letters) {
    const auto owner = [&](char letter) -> std::optional<bool> {
        const auto link = letters.taken.find(letter);
        if (link == letters.taken.end())
            return std::nullopt;
        return letters.isOwn(link->second);
    };
    if (owner('d').value_or(true))
        return 'd';
    for (char letter = 'e'; letter <= 'y'; ++letter)
        if (owner(letter).value_or(false))
            return letter;
    for (char letter = 'e'; letter <= 'y'; ++letter)
        if (!owner(letter))
            return letter;
    return std::nullopt;
}

bool registryMarksCdrom(std::string_view systemReg, char letter) {
    const std::string_view header = "[Software\\\\Wine\\\\Drives]";
    size_t at = systemReg.find(header);
    if (at == std::string_view::npos)
        return false;
    // The key's values run until the next key's header.
    const size_t end = systemReg.find("\n[", at + header.size());
    const std::string_view values =
        systemReg.substr(at, end == std::string_view::npos ? end : end - at);
    const std::string value = std::string("\n\"") + letter + ":\"=\"cdrom\"";
    return values.find(value) != std::string_view::npos;
}

} // namespace quendra

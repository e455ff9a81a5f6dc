#include "launch/WineSetup.h"

#include "launch/WineDrives.h"

#include <cstdio>

namespace quendra {

std::vector<std::string> wineArguments(const LaunchPlan& plan, char letter,
                                       const std::vector<std::string>& arguments) {
    std::vector<std::string> line;
    if (plan.kind == ProgramKind::WindowsInstaller)
        line = {"msiexec", "/i"};
    line.push_back(plan.onDrive(letter));
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

std::vector<std::string> wineCdromDriveArguments(char letter) {
    const char drive = prefixDriveLetter(letter);
    return {"reg",
            "add",
            "HKLM\\Software\\Wine\\Drives",
            "/v",
            std::string(1, drive) + ":",
            "/t",
            "REG_SZ",
            "/d",
            "cdrom",
            "/f",
            "/reg:64"};
}

std::string windowsLabelFile(std::string_view label) {
    return std::string(label) + "\n";
}

std::string windowsSerialFile(uint32_t serial) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X\n", static_cast<unsigned>(serial));
    return text;
}

} // namespace quendra

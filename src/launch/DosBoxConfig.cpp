#include "launch/DosBoxConfig.h"

#include "common/Error.h"
#include "common/Text.h"

namespace quendra {

namespace {

std::string checked(const std::string& text, std::string_view what) {
    if (text.find_first_of("\"\r\n") != std::string::npos)
        throw Error(std::string(what) + " \"" + text +
                    "\" cannot be written on a DOS command line");
    return text;
}

std::string quotedPath(const std::filesystem::path& path, std::string_view what) {
    return "\"" + checked(path.string(), what) + "\"";
}

bool isBatchFile(std::string_view program) {
    return program.size() >= 4 && asciiLower(program.substr(program.size() - 4)) == ".bat";
}

} // namespace

std::string dosBoxLabel(std::string_view label) {
    std::string out;
    for (const char c : label.substr(0, 11)) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += plain ? upperCase1252(c) : '_';
    }
    return out.empty() ? "CDROM" : out;
}

std::string dosBoxConfig(const DosBoxLaunch& launch) {
    std::string text = "[autoexec]\n";
    text += "mount c " + quotedPath(launch.driveC, "the folder of drive C:") + "\n";
    if (launch.disc.image)
        text += "imgmount d " + quotedPath(launch.disc.source, "the disc image") + " -t iso\n";
    else
        text += "mount d " + quotedPath(launch.disc.source, "the disc folder") +
                " -t cdrom -label " + dosBoxLabel(launch.disc.label) + "\n";
    text += "d:\n";
    // A batch file started from another without CALL never returns to it,
    // and EXIT would not be reached.
    std::string line = isBatchFile(launch.program) ? "call " : "";
    line += "d:\\" + checked(launch.program, "the program");
    for (const std::string& argument : launch.arguments)
        line += " " + checked(argument, "the argument");
    text += line + "\nexit\n";
    return text;
}

} // namespace quendra

#include "input/ShellOpen.h"

#include "common/Text.h"
#include "form/MainForm.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

void ShellOpen(TMainForm& form, const std::string& name) {
    if (!staysOnDisc(name, form.rootText())) {
        std::cerr << "quendra: \"" << name << "\" lies outside the disc; refused\n";
        return;
    }
    form.platform().shellOpen(name);
}

namespace {

bool isDriveLetter(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

bool isSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

bool isNativeProgram(const fs::path& file) {
    std::error_code ec;
    const fs::perms perms = fs::status(file, ec).permissions();
    constexpr fs::perms anyExecute =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if (ec || (perms & anyExecute) == fs::perms::none)
        return false;
    char magic[4] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(magic, sizeof magic);
    const std::string_view head(magic, size_t(in.gcount()));
    constexpr char elf[] = {0x7f, 'E', 'L', 'F'};
    return head.starts_with("#!") || head == std::string_view(elf, sizeof elf);
}

std::string lowerExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = lowerCase1252(c);
    return extension;
}

} // namespace

bool staysOnDisc(std::string_view name, std::string_view rootText) {
    if (isAddress(name))
        return true;
    if (name.starts_with(rootText))
        name.remove_prefix(rootText.size());
    else if (isDriveLetter(name))
        name.remove_prefix(2);
    else if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return false;
    return !climbsAboveStart(name);
}

bool isAddress(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    const auto first = name[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return false;
    for (size_t i = 1; i < colon; ++i)
        if (!isSchemeCharacter(name[i]))
            return false;
    return true;
}

bool programOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view folders(path);
    while (true) {
        const size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        if (!folder.empty()) {
            const fs::path candidate = fs::path(folder) / program;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        if (end == std::string_view::npos)
            return false;
        folders.remove_prefix(end + 1);
    }
}

ShellCommand planShellOpen(std::string_view name, const DiscPaths& paths, bool wineInstalled) {
    ShellCommand command;
    command.workingDirectory = paths.root();
    if (isAddress(name)) {
        command.program = "xdg-open";
        command.arguments = {utf8From1252(name)};
        return command;
    }
    const auto file = paths.resolveExisting(name);
    if (!file) {
        command.failure = "not found";
        return command;
    }
    std::error_code ec;
    if (fs::is_regular_file(*file, ec) && isNativeProgram(*file)) {
        command.program = file->string();
        return command;
    }
    const std::string extension = lowerExtension(*file);
    const bool windowsProgram =
        fs::is_regular_file(*file, ec) &&
        (extension == ".exe" || extension == ".com" || extension == ".bat" || extension == ".msi");
    if (!windowsProgram) {
        command.program = "xdg-open";
        command.arguments = {file->string()};
        return command;
    }
    if (!wineInstalled) {
        command.failure = "a Windows program, and wine is not installed";
        return command;
    }
    command.program = "wine";
    if (extension == ".msi")
        command.arguments = {"msiexec", "/i", file->string()};
    else
        command.arguments = {file->string()};
    return command;
}

} // namespace quendra

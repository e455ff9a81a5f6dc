#include "input/ShellOpen.h"

#include "common/Error.h"
#include "common/Text.h"
#include "form/MainForm.h"
#include "launch/DosBoxSetup.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

void ShellOpen(TMainForm& form, const std::string& name) {
    if (!staysOnDisc(name, form.rootText())) {
        std::cerr << "quendra: " << messages::outsideDisc("the disc names \"" + name + "\"")
                  << "\n";
        return;
    }
    form.platform().shellOpen(name);
}

namespace {

bool isDriveLetter(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// DOSBox is given its start-up commands on its command line ("-c"), with the
// disc folder as CD-ROM drive D: named after the folder.
void startInDosBox(ShellCommand& command) {
    DosBoxSetup setup;
    setup.driveC = DiscPaths::driveRoot('c').value_or(fs::path());
    setup.disc = command.workingDirectory;
    setup.label =
        (setup.disc.has_filename() ? setup.disc : setup.disc.parent_path()).filename().string();
    setup.program = command.plan.pathOnDisc;
    setup.batch = command.plan.kind == ProgramKind::DosBatch;
    if (setup.program.empty()) {
        command.failure = "a DOS program off the disc";
        return;
    }
    try {
        for (const std::string& line : dosboxAutoexec(setup)) {
            command.arguments.push_back("-c");
            command.arguments.push_back(line);
        }
        command.program = "dosbox";
    } catch (const Error& e) {
        command.arguments.clear();
        command.failure = e.message();
    }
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

ShellCommand planShellOpen(std::string_view name, const DiscFileAccess& disc, Runners runners) {
    ShellCommand command;
    command.plan = planLaunch(name, disc);
    const LaunchPlan& plan = command.plan;
    command.workingDirectory = disc.localFolder().value_or(fs::path());
    if (plan.kind == ProgramKind::Missing || plan.kind == ProgramKind::Unsupported) {
        command.failure = plan.reason;
        return command;
    }
    if (!plan.address.empty()) {
        command.program = "xdg-open";
        command.arguments = {utf8From1252(plan.address)};
        return command;
    }
    if (!plan.localFile) {
        command.failure = "the disc's files are not on this machine";
        return command;
    }
    const std::string file = plan.localFile->string();
    switch (plan.kind) {
    case ProgramKind::Missing:
    case ProgramKind::Unsupported:
        break;
    case ProgramKind::Document:
        command.program = "xdg-open";
        command.arguments = {file};
        break;
    case ProgramKind::Native:
        command.program = file;
        break;
    case ProgramKind::Windows64:
    case ProgramKind::Windows32:
    case ProgramKind::Windows16:
    case ProgramKind::WindowsInstaller:
        if (!runners.wine) {
            command.failure = describe(plan.kind) + ", and wine is not installed";
            break;
        }
        command.program = "wine";
        if (plan.kind == ProgramKind::WindowsInstaller)
            command.arguments = {"msiexec", "/i"};
        command.arguments.push_back(file);
        break;
    case ProgramKind::DosProgram:
    case ProgramKind::DosBatch:
        if (!runners.dosbox) {
            command.failure = describe(plan.kind) + ", and dosbox is not installed";
            break;
        }
        startInDosBox(command);
        break;
    }
    return command;
}

} // namespace quendra

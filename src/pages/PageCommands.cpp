#include "pages/PageCommands.h"

#include "common/Error.h"
#include "common/Text.h"
#include "form/MainForm.h"
#include "input/ShellOpen.h"
#include "pages/PageAddress.h"

#include <array>
#include <iostream>
#include <utility>

namespace quendra {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kCommandWords = {{
    {"command_", "generic"},
    {"claunch_", "claunch"},
    {"topbrow_", "topbrow"},
    {"htpbrow_", "htpbrow"},
    {"nobrows_", "nobrows"},
    {"no2data_", "no2data"},
    {"go2data_", "go2data"},
    {"gomovie_", "gomovie"},
    {"fsmovie_", "fsmovie"},
}};

std::string_view nameOfWord(std::string_view word) {
    for (const auto& [candidate, name] : kCommandWords) {
        if (candidate == word)
            return name;
    }
    return {};
}

// Whether a program path joined to the disc root would name something outside
// it: an absolute path, a drive letter, or ".." climbing above the root.
bool leavesDiscRoot(std::string_view path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    if (path.size() >= 2 && path[1] == ':')
        return true;
    return climbsAboveStart(path);
}

} // namespace

PageCommand FindPageCommand(std::string_view U, size_t n) {
    PageCommand command;
    const size_t L = U.size();
    // Only these six positions are tested: "http://topbrow_" satisfies them.
    if (L >= 15 && U[0] == 'h' && U[1] == 't' && U[3] == 'p' && U[7] == 't' && U[13] == 'w' &&
        U[14] == '_') {
        command.directForm = true;
        command.name = "topbrow";
        command.argument = std::string(U.substr(15));
    }
    if (L > n + 6) {
        command.argument.clear();
        bool matched = false;
        for (size_t i = n + 7; i <= L; ++i) {
            command.argument += asciiLower(U.substr(i - 1, 1));
            if (!matched && command.argument.size() == 8) {
                if (std::string_view name = nameOfWord(command.argument); !name.empty())
                    command.name = std::string(name);
                if (!command.name.empty()) {
                    command.argument.clear();
                    matched = true;
                }
            }
        }
    }
    return command;
}

void WebBrowser1BeforeNavigate2(TMainForm& form, const std::string& URL, bool& Cancel) {
    const std::string& root = form.rootText();
    const PageCommand command = FindPageCommand(URL, root.size());
    if (command.directForm)
        Cancel = true;
    const bool acts = command.name == "generic" || command.name == "claunch";
    // Pages from anywhere but the disc may neither end the program nor start
    // one: their command words are ordinary links. The page's part of the
    // address is what stands before the word.
    if (acts && !isDiscPageAddress(std::string_view(URL).substr(0, root.size() + 6), root))
        return;
    if (command.name == "generic") {
        if (command.argument == "exit")
            form.platform().terminate();
        Cancel = true;
    } else if (command.name == "claunch") {
        Cancel = true;
        if (leavesDiscRoot(command.argument)) {
            std::cerr << "quendra: "
                      << messages::outsideDisc("a page asked to start \"" + command.argument + "\"")
                      << "\n";
            return;
        }
        ShellOpen(form, root + command.argument);
    } else if (command.name == "topbrow" || command.name == "htpbrow" ||
               command.name == "nobrows") {
        Cancel = true;
    }
}

} // namespace quendra

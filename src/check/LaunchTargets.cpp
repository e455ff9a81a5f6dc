// Everything the disc data names for the shell or the page view must be on
// the disc, found the way the program finds it.
#include "check/MenuSections.h"
#include "input/ShellOpen.h"

namespace quendra {

namespace {

// A program the shell is asked to open: an address goes to the browser, any
// other name must be a readable file of the disc. What keeps it from opening,
// as the end of a finding, or "".
std::string programProblem(const CheckedDisc& disc, const std::string& name) {
    if (name.empty())
        return " not found";
    return isAddress(name) ? std::string() : discFileProblem(disc.files, name);
}

// Line 7 of a title block is the second line of its large title, and the
// second press on the install picture also starts "Exes/" + that line. Only a
// line that reads as a file name ("intro.exe") is meant as a program.
bool looksLikeFileName(std::string_view text) {
    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || text.size() - dot - 1 > 4 ||
        dot + 1 == text.size())
        return false;
    for (char c : text.substr(dot + 1))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

void checkTitleBlock(CheckedDisc& disc, int32_t n, int32_t begin) {
    const std::string block = " of block " + std::to_string(n);
    const std::string& installer = *disc.lineAt(begin + 5);
    if (installer.empty())
        disc.atLine(begin + 5, "installer" + block +
                                   " is empty: write \"no\" to leave the title out of the "
                                   "Demos menu");
    else if (const std::string problem = installer == "no" ? "" : programProblem(disc, installer);
             !problem.empty())
        disc.atLine(begin + 5, "installer " + inQuotes(installer) + block + problem);

    const std::string& second = *disc.lineAt(begin + 7);
    if (second != "no" && looksLikeFileName(second))
        if (const std::string problem = programProblem(disc, "Exes/" + second); !problem.empty())
            disc.atLine(begin + 7, "program " + inQuotes("Exes/" + second) + block + problem);

    const std::string& readme = *disc.lineAt(begin + 8);
    if (const std::string problem = discFileProblem(disc.files, readme); !problem.empty())
        disc.atLine(begin + 8, "readme " + inQuotes(readme) + block + problem);
}

void checkPairPrograms(CheckedDisc& disc, const PairSection& section) {
    for (const MenuRow& row : pairRows(disc, section)) {
        const std::string prefix = std::string(section.menu) + " menu entry ";
        if (row.valueLine < 0) {
            disc.atLine(row.line, prefix + inQuotes(*disc.lineAt(row.line)) +
                                      " has no program line before " + inQuotes(section.end));
            continue;
        }
        const std::string& program = *disc.lineAt(row.valueLine);
        if (const std::string problem = program.empty() ? "" : programProblem(disc, program);
            !problem.empty())
            disc.atLine(row.valueLine,
                        std::string(section.menu) + " program " + inQuotes(program) + problem);
    }
}

// A page path is joined to the current directory text; a "#part" only picks
// a place in the page.
std::string pageProblem(const CheckedDisc& disc, const std::string& target) {
    return discFileProblem(disc.files, target.substr(0, target.find('#')));
}

void checkTargets(CheckedDisc& disc, const NumberedSection& section) {
    const std::string menu = section.menu;
    for (int k = 1; k <= 20; ++k) {
        const std::string marker = numberedMarker(section.word, k);
        const int32_t line = disc.source.FindLine(marker);
        if (line < 0)
            continue;
        const std::string* target = disc.lineAt(line + 2);
        if (!target) {
            disc.atLine(line, inQuotes(marker) + " has no caption and target lines after it");
            continue;
        }
        if (*target == "showgame" || target->starts_with("htt"))
            continue;
        if (target->empty())
            disc.atLine(line + 2, menu + " menu entry " + inQuotes(*disc.lineAt(line + 1)) +
                                      " has an empty target: choosing it does nothing");
        else if (target->size() > 4 && target->starts_with("*X")) {
            if (const std::string problem = programProblem(disc, target->substr(2));
                !problem.empty())
                disc.atLine(line + 2, menu + " program " + inQuotes(target->substr(2)) + problem);
        } else if (const std::string problem = pageProblem(disc, *target); !problem.empty())
            disc.atLine(line + 2, menu + " page " + inQuotes(*target) + problem);
    }
}

void checkBannerCommands(CheckedDisc& disc) {
    for (int k = 0; k <= 8; ++k) {
        const std::string marker = numberedMarker("*BANNER", k);
        const int32_t line = disc.source.FindLine(marker);
        if (line < 0)
            continue;
        const std::string* command = disc.lineAt(line + 1);
        if (!command)
            disc.atLine(line, inQuotes(marker) + " has no command line after it");
        else if (command->empty())
            disc.atLine(line + 1, "banner " + std::to_string(k) +
                                      " has an empty command: a click does nothing");
        else if (const std::string problem =
                     command->starts_with("htt") ? "" : programProblem(disc, *command);
                 !problem.empty())
            disc.atLine(line + 1,
                        "banner " + std::to_string(k) + " program " + inQuotes(*command) + problem);
    }
}

} // namespace

void checkLaunchTargets(CheckedDisc& disc) {
    if (disc.spriteCount)
        for (int32_t n = 1; n < *disc.spriteCount; ++n)
            if (const auto begin = completeBlock(disc, n))
                checkTitleBlock(disc, n, *begin);
    for (const PairSection& section : kPairSections)
        checkPairPrograms(disc, section);
    for (const NumberedSection& section : kNumberedSections)
        checkTargets(disc, section);
    checkBannerCommands(disc);
}

} // namespace quendra

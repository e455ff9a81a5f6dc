// Menu entries the program finds again by their own text, and the rows a
// press can reach.
#include "check/MenuSections.h"

namespace quendra {

namespace {

// Presses reach the first 11 rows of a menu only.
constexpr size_t kChoosableRows = 11;

// Rows are walked in menu order, and each one is checked for two things: whether presses can reach
// its position, and whether FindLine answers its text with an earlier line. The row index counts
// every row passed in, separators included, and a row with no line is skipped but still takes its
// place.
void checkRows(CheckedDisc& disc, const std::string& menu, const std::vector<MenuRow>& rows,
               bool skipSeparators) {
    for (size_t row = 0; row < rows.size(); ++row) {
        const MenuRow& entry = rows[row];
        if (entry.line < 0)
            continue;
        const std::string& text = *disc.lineAt(entry.line);
        const std::string prefix = menu + " menu entry " + inQuotes(text);
        if (row >= kChoosableRows)
            disc.atLine(entry.line, prefix + " is row " + std::to_string(row + 1) +
                                        ": only the first 11 rows can be chosen");
        // A separator (a name with an empty program) starts nothing wherever
        // its text resolves.
        const std::string* value = disc.lineAt(entry.valueLine);
        // A separator needs a value line that exists and is empty. The Demos and numbered menus
        // pass false because their second line is an installer or a target.
        if (skipSeparators && value && value->empty())
            continue;
        const int32_t found = disc.source.FindLine(text);
        if (found < entry.line)
            disc.atLine(entry.line, prefix + " equals line " + std::to_string(found + 1) +
                                        ", letter case aside: choosing it acts on line " +
                                        std::to_string(found + 1));
    }
}

// Each section gets at most one finding: a marker without its partner, or an end marker that
// stands above its begin marker.
void checkSectionMarkers(CheckedDisc& disc, const PairSection& section) {
    const int32_t begin = disc.source.FindLine(section.begin);
    const int32_t end = disc.source.FindLine(section.end);
    if (begin >= 0 && end < 0)
        disc.atLine(begin, inQuotes(section.begin) + " has no " + inQuotes(section.end));
    else if (end >= 0 && begin < 0)
        disc.atLine(end, inQuotes(section.end) + " has no " + inQuotes(section.begin));
    else if (end >= 0 && end < begin)
        disc.atLine(end, inQuotes(section.end) + " stands above " + inQuotes(section.begin));
}

} // namespace

void checkMenuEntries(CheckedDisc& disc) {
    checkRows(disc, "Demos", demoRows(disc), false);
    for (const PairSection& section : kPairSections) {
        checkSectionMarkers(disc, section);
        checkRows(disc, section.menu, pairRows(disc, section), true);
    }
    for (const NumberedSection& section : kNumberedSections)
        checkRows(disc, section.menu, numberedRows(disc, section), false);
}

} // namespace quendra

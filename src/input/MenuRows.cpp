/*
 * Fills the menu's rows for the open section from the disc data list: name/program pairs, numbered
 * captions or demo block titles. Any other section leaves the rows empty.
 */
#include "form/MainForm.h"
#include "input/PressActions.h"

namespace quendra {

namespace {

// The name lines of the name/program pairs between two markers.
void addPairNames(std::vector<std::string>& rows, const DiscDataList& source,
                  std::string_view begin, std::string_view end) {
    const int32_t last = source.FindLine(end);
    for (int32_t i = source.FindLine(begin) + 1; i < last; i += 2)
        rows.push_back(source.at(i));
}

// The captions of the numbered entries *SUPPORT1 .. *SUPPORT20 (or another
// word) that are present.
void addNumberedCaptions(std::vector<std::string>& rows, const DiscDataList& source,
                         std::string_view word) {
    // Numbers 1 to 20 are tried in order; absent ones are skipped, so the rows stay contiguous.
    for (int k = 1; k <= 20; ++k) {
        const std::string marker = numberedMarker(word, k);
        if (source.FindLine(marker) >= 0)
            rows.push_back(source.MarkerValue(marker));
    }
}

} // namespace

void FillMenuRows(TMainForm& form) {
    const ScreenState& s = form.state;
    const DiscDataList& source = form.source;
    std::vector<std::string>& rows = form.controls.menusource.rows;
    rows.clear();
    if (s.activeSection == "utility") {
        addPairNames(rows, source, "*BEGINUTILITIES", "*ENDUTILITIES");
    } else if (s.activeSection == "add-ons") {
        addPairNames(rows, source, "*BEGINADDONS", "*ENDADDONS");
    } else if (s.activeSection == "demos") {
        // Block 0 is never listed, and a block whose fifth line is "no" is left out; each row is
        // the block's first line.
        for (int32_t n = 1; n < s.spriteCount; ++n)
            if (source.BlockLine(n, 5) != "no")
                rows.push_back(source.BlockLine(n, 1));
    } else if (s.activeSection == "support") {
        addNumberedCaptions(rows, source, "*SUPPORT");
    } else if (s.activeSection == "saffron") {
        addNumberedCaptions(rows, source, "*SAFFRON");
    }
}

} // namespace quendra

/*
 * Turns the menu sections of the disc data into rows of line numbers, one builder per kind of
 * menu. Each builder gives an empty list when its section is absent.
 */
#include "check/MenuSections.h"

namespace quendra {

std::vector<MenuRow> pairRows(const CheckedDisc& disc, const PairSection& section) {
    const int32_t begin = disc.source.FindLine(section.begin);
    const int32_t end = disc.source.FindLine(section.end);
    std::vector<MenuRow> rows;
    if (begin < 0)
        return rows;
    // Rows are taken two lines at a time. With begin 10 and end 14 the rows are (11, 12) and (13,
    // -1), since the last name has no program line before the end marker.
    for (int32_t i = begin + 1; i < end; i += 2)
        rows.push_back({i, i + 1 < end ? i + 1 : -1});
    return rows;
}

std::vector<MenuRow> numberedRows(const CheckedDisc& disc, const NumberedSection& section) {
    std::vector<MenuRow> rows;
    for (int k = 1; k <= 20; ++k) {
        const int32_t marker = disc.source.FindLine(numberedMarker(section.word, k));
        if (marker < 0)
            continue;
        const auto within = [&](int32_t i) { return disc.lineAt(i) ? i : -1; };
        rows.push_back({within(marker + 1), within(marker + 2)});
    }
    return rows;
}

std::vector<MenuRow> demoRows(const CheckedDisc& disc) {
    std::vector<MenuRow> rows;
    if (!disc.spriteCount)
        return rows;
    for (int32_t n = 1; n < *disc.spriteCount; ++n) {
        const auto begin = completeBlock(disc, n);
        if (begin && *disc.lineAt(*begin + 5) != "no")
            rows.push_back({*begin + 1, *begin + 5});
    }
    return rows;
}

} // namespace quendra

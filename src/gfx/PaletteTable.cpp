/*
 * Builds a 256-entry display palette: fixed system colours occupy both ends, then distinct colours
 * from the given palettes fill the free middle entries in the order they are first seen.
 */
#include "gfx/PaletteTable.h"

#include <algorithm>

namespace quendra {

namespace {
constexpr PaletteEntry kLowSystemColors[8] = {
    {0, 0, 0, 0},   {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
    {0, 0, 128, 0}, {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0},
};
constexpr PaletteEntry kHighSystemColors[8] = {
    {128, 128, 128, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
};

PaletteEntry entryFromColor(TColor color) {
    // Red is taken from the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return {uint8_t(color & 0xFF), uint8_t((color >> 8) & 0xFF), uint8_t((color >> 16) & 0xFF), 0};
}
} // namespace

PaletteTable buildPaletteTable(const std::vector<std::vector<TColor>>& palettes) {
    PaletteTable table{};
    std::array<bool, 256> used{};
    for (int i = 0; i < 8; ++i) {
        table[i] = kLowSystemColors[i];
        table[248 + i] = kHighSystemColors[i];
        used[i] = used[248 + i] = true;
    }
    size_t usedCount = 16;

    for (const std::vector<TColor>& palette : palettes) {
        for (TColor color : palette) {
            // Once all 256 entries are taken, the remaining colours are dropped.
            if (usedCount == table.size()) {
                return table;
            }
            PaletteEntry entry = entryFromColor(color);
            bool held = false;
            // Since flags are always 0, a colour equal to an entry already in use, such as white
            // at 255, is skipped as a duplicate.
            for (size_t i = 0; i < table.size() && !held; ++i) {
                held = used[i] && table[i] == entry;
            }
            if (held) {
                continue;
            }
            // usedCount is below 256 here, so a free entry exists; the first ones handed out are
            // 8, 9 and so on, up to 247.
            size_t freeIndex = size_t(std::find(used.begin(), used.end(), false) - used.begin());
            table[freeIndex] = entry;
            used[freeIndex] = true;
            ++usedCount;
        }
    }
    return table;
}

} // namespace quendra

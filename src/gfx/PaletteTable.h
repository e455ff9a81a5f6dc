#pragma once

#include "formats/Color.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quendra {

// One colour of a 256-colour display palette, four bytes as the display takes it.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using PaletteTable = std::array<PaletteEntry, 256>;

// The colour table for a 256-colour display: the sixteen fixed system colours
// in entries 0-7 and 248-255, then the colours of the palettes in order, each
// colour once, each in the lowest free entry, until all 256 entries are used.
PaletteTable buildPaletteTable(const std::vector<std::vector<TColor>>& palettes);

} // namespace quendra

#pragma once

#include "formats/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace quendra::dxgtool {

// How a manifest entry's picture is stored in the list.
enum class PictureFormat { Bmp24, Bmp8, Dib8, Rle8 };

// One line of a pack manifest: one item of the list to build.
struct ManifestEntry {
    int line = 0;
    std::string name{};
    std::string file{}; // empty: the item has no picture
    bool transparent = true;
    TColor color = 0;
    int32_t patternWidth = 0;
    int32_t patternHeight = 0;
    int32_t skipWidth = 0;
    int32_t skipHeight = 0;
    bool systemMemory = false;
    PictureFormat format = PictureFormat::Bmp24;
};

// Reads a manifest: one item a line of key=value words, "#" starts a comment,
// values with blanks in double quotes (\" and \\ inside). Throws Error naming
// the line on anything it does not understand.
std::vector<ManifestEntry> parseManifest(std::string_view text);

// One manifest line describing an entry, the reverse of parseManifest.
std::string manifestLine(const ManifestEntry& entry);

std::string_view formatName(PictureFormat format);

// The colour as the manifest and the list output spell it: its identifier
// when it has one, else $ and eight hex digits.
std::string colorText(TColor color);

} // namespace quendra::dxgtool

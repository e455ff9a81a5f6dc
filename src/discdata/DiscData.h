#pragma once

#include "common/DiscFileAccess.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// The disc data list: the lines of the disc data file in memory, in file order.
// Every question is answered by a scan at the moment it is asked, so a change
// to the list shows in the next lookup.
class DiscDataList {
  public:
    DiscDataList() = default;
    explicit DiscDataList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string>& lines() { return lines_; }
    int32_t count() const { return static_cast<int32_t>(lines_.size()); }

    // The line at `index`; "List index out of bounds (%d)" outside the list.
    const std::string& at(long long index) const;

    // Index of the first line equal to `text` as a whole line, letter case
    // ignored, or -1.
    int32_t FindLine(std::string_view text) const;
    // The line at FindLine(marker) + k. A missing marker counts as -1.
    const std::string& LineAfter(std::string_view marker, int32_t k) const;
    const std::string& MarkerValue(std::string_view marker) const { return LineAfter(marker, 1); }
    // The line at FindLine("*BEGIN" n) + k.
    const std::string& BlockLine(int32_t n, int32_t k) const;
    // The lines strictly between the begin and the end marker.
    std::vector<std::string> SectionItems(std::string_view beginMarker,
                                          std::string_view endMarker) const;

    // The two presence strengths readers use.
    bool present(std::string_view marker) const { return FindLine(marker) >= 0; }
    bool presentBelowTop(std::string_view marker) const { return FindLine(marker) > 0; }

    friend bool operator==(const DiscDataList&, const DiscDataList&) = default;

  private:
    std::vector<std::string> lines_;
};

// Numbered markers: the word followed by the number in decimal ("*BEGIN12").
std::string numberedMarker(std::string_view word, long long number);
inline std::string beginMarker(long long n) {
    return numberedMarker("*BEGIN", n);
}
inline std::string endMarker(long long n) {
    return numberedMarker("*END", n);
}

// A line that a lookup of a block's or a menu section's begin or end marker
// can find: "*BEGIN" or "*END" in any case, then a block number as markers
// spell it (decimal, no sign, no leading zero) or "UTILITIES" or "ADDONS".
// As lookups trim nothing, a blank or any other text after it makes it an
// ordinary line.
bool isBlockMarkerLine(std::string_view line);

// For a line of exactly 7 characters, its 7th character; of exactly 8, its 7th
// and 8th; read as a decimal number. Any other length, or characters that are
// not digits, give nothing.
std::optional<int32_t> BlockNumberOf(std::string_view line);

// Splitting and joining the file's bytes (CR, LF, CR LF each end a line, LF CR
// ends two, NUL ends the text; every written line ends with CR LF).
std::vector<std::string> splitDiscDataLines(std::string_view bytes);
std::string joinDiscDataLines(const std::vector<std::string>& lines);

// Replaces the list's lines with the file's. "Cannot open file %s".
void LoadDiscData(DiscDataList& list, const DiscFileAccess& disc, std::string_view fileName);
// Writes every line followed by CR LF through a temporary file and a rename,
// so a failed write never leaves a truncated file. A disc image cannot be
// written: "Cannot create file %s".
void SaveDiscData(const DiscDataList& list, const DiscFileAccess& disc, std::string_view fileName);

// The disc data file's path on every disc.
inline constexpr std::string_view kDiscDataFile = "engine\\data\\discdata.qdx";

} // namespace quendra

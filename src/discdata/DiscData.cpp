#include "discdata/DiscData.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "common/Text.h"

namespace quendra {

const std::string& DiscDataList::at(long long index) const {
    if (index < 0 || index >= static_cast<long long>(lines_.size()))
        throw Error(messages::listIndexOutOfBounds(index));
    return lines_[static_cast<size_t>(index)];
}

int32_t DiscDataList::FindLine(std::string_view text) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (sameText(lines_[i], text))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const std::string& DiscDataList::LineAfter(std::string_view marker, int32_t k) const {
    return at(static_cast<long long>(FindLine(marker)) + k);
}

const std::string& DiscDataList::BlockLine(int32_t n, int32_t k) const {
    return LineAfter(beginMarker(n), k);
}

std::vector<std::string> DiscDataList::SectionItems(std::string_view beginMarker,
                                                    std::string_view endMarker) const {
    int32_t first = FindLine(beginMarker) + 1;
    int32_t last = FindLine(endMarker);
    std::vector<std::string> items;
    for (int32_t i = first; i < last; ++i)
        items.push_back(at(i));
    return items;
}

std::string numberedMarker(std::string_view word, long long number) {
    return std::string(word) + std::to_string(number);
}

namespace {

bool startsWithText(std::string_view line, std::string_view word) {
    return line.size() >= word.size() && sameText(line.substr(0, word.size()), word);
}

bool isMarkerNumber(std::string_view digits) {
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0'))
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool isBlockMarkerLine(std::string_view line) {
    for (std::string_view word : {"*BEGIN", "*END"}) {
        if (!startsWithText(line, word))
            continue;
        std::string_view rest = line.substr(word.size());
        return isMarkerNumber(rest) || sameText(rest, "UTILITIES") || sameText(rest, "ADDONS");
    }
    return false;
}

std::optional<int32_t> BlockNumberOf(std::string_view line) {
    if (line.size() != 7 && line.size() != 8)
        return std::nullopt;
    int32_t value = 0;
    for (size_t i = 6; i < line.size(); ++i) {
        char c = line[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string> splitDiscDataLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    const size_t size = bytes.size();
    while (pos < size && bytes[pos] != '\0') {
        size_t end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\0')
            ++end;
        lines.emplace_back(bytes.substr(pos, end - pos));
        pos = end;
        if (pos < size && bytes[pos] == '\r')
            ++pos;
        if (pos < size && bytes[pos] == '\n')
            ++pos;
    }
    return lines;
}

std::string joinDiscDataLines(const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const auto& line : lines)
        total += line.size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void LoadDiscData(DiscDataList& list, const DiscFileAccess& disc, std::string_view fileName) {
    std::string bytes = disc.readFile(fileName);
    list.lines() = splitDiscDataLines(bytes);
}

void SaveDiscData(const DiscDataList& list, const DiscFileAccess& disc, std::string_view fileName) {
    writeDiscFileSafely(disc, fileName, joinDiscDataLines(list.lines()));
}

} // namespace quendra

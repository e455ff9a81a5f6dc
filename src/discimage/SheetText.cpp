#include "discimage/SheetText.h"

#include "common/Error.h"
#include "common/Text.h"
#include "discimage/CdLayout.h"

#include <string>

namespace quendra {

namespace {

using cd::kMaxSheetBytes;

bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string_view> sheetLines(std::string_view sheet, std::string_view kind) {
    if (sheet.size() > kMaxSheetBytes)
        throw Error("its " + std::string(kind) + " is longer than 1 MiB");
    if (sheet.find('\0') != std::string_view::npos)
        throw Error("its " + std::string(kind) + " is not text");
    if (sheet.starts_with("\xEF\xBB\xBF"))
        sheet.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!sheet.empty()) {
        const size_t end = sheet.find('\n');
        std::string_view line = sheet.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        sheet.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        if (blank(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        if (line[at] == '"') {
            end = line.find('"', at + 1);
            end = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            while (end < line.size() && !blank(line[end]))
                ++end;
        }
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<uint64_t> sheetNumber(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

std::optional<uint64_t> sheetFrames(std::string_view text) {
    constexpr size_t kPartDigits = 4;
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = sheetNumber(text.substr(0, first), kPartDigits);
    const auto seconds = sheetNumber(text.substr(first + 1, second - first - 1), kPartDigits);
    const auto frames = sheetNumber(text.substr(second + 1), kPartDigits);
    if (!minutes || !seconds || !frames)
        return std::nullopt;
    return cd::framesOf(*minutes, *seconds, *frames);
}

const TrackMode* modeNamed(std::span<const TrackMode> modes, std::string_view name) {
    for (const TrackMode& mode : modes)
        if (sameText(mode.name, name))
            return &mode;
    return nullptr;
}

} // namespace quendra

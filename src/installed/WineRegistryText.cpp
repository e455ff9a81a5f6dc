#include "installed/WineRegistryText.h"

#include "common/Text.h"

#include <optional>

namespace quendra {

namespace {

// A quoted string starting at `at` (the opening quote), with Wine's escapes;
// `at` is left after the closing quote. Nothing when it does not close.
std::optional<std::string> quoted(std::string_view line, size_t& at) {
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    std::string out;
    for (size_t i = at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            at = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= line.size())
            return std::nullopt;
        switch (line[i]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '0':
            out += '\0';
            break;
        case 'x': {
            char32_t unit = 0;
            int digits = 0;
            while (digits < 4 && i + 1 < line.size() && hexDigitValue(line[i + 1]) >= 0) {
                unit = unit * 16 + char32_t(hexDigitValue(line[++i]));
                ++digits;
            }
            appendUtf8(out, unit);
            break;
        }
        default:
            out += line[i];
        }
    }
    return std::nullopt;
}

// A key's header line: "[Path\\With\\Escapes] 1234567890".
std::optional<std::string> keyPath(std::string_view line) {
    if (line.empty() || line[0] != '[')
        return std::nullopt;
    const size_t end = line.rfind(']');
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string path;
    for (size_t i = 1; i < end; ++i) {
        if (line[i] == '\\' && i + 1 < end)
            ++i;
        path += line[i];
    }
    return path;
}

bool startsWithText(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && sameText(text.substr(0, start.size()), start);
}

} // namespace

std::vector<RegistryKey> registryKeysUnder(std::string_view text, std::string_view under) {
    std::vector<RegistryKey> keys;
    bool inside = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (const auto path = keyPath(line)) {
            inside = startsWithText(*path, under);
            if (inside)
                keys.push_back({*path, {}});
            continue;
        }
        if (!inside)
            continue;
        size_t at = 0;
        const auto name = quoted(line, at);
        if (!name || at >= line.size() || line[at] != '=')
            continue;
        ++at;
        constexpr std::string_view kExpandable = "str(2):";
        if (line.substr(at, kExpandable.size()) == kExpandable)
            at += kExpandable.size();
        if (const auto value = quoted(line, at))
            keys.back().strings[*name] = wellFormedUtf8(*value);
    }
    return keys;
}

} // namespace quendra

#include "Manifest.h"

#include "common/Error.h"
#include "common/Text.h"
#include "formats/ColorIdents.h"

#include <cstdio>
#include <optional>
#include <tuple>

namespace quendra::dxgtool {

namespace {

constexpr std::pair<std::string_view, PictureFormat> kFormats[] = {
    {"bmp24", PictureFormat::Bmp24},
    {"bmp8", PictureFormat::Bmp8},
    {"dib8", PictureFormat::Dib8},
    {"rle8", PictureFormat::Rle8},
};

[[noreturn]] void fail(int line, const std::string& what) {
    throw Error("manifest line " + std::to_string(line) + ": " + what);
}

// The words of one line, quotes removed; stops at an unquoted "#".
std::vector<std::string> splitWords(std::string_view line, int lineNumber) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        std::string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (quoted && c == '\\' && i + 1 < line.size()) {
                word += line[++i];
            } else if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
                break;
            } else {
                word += c;
            }
        }
        if (quoted) {
            fail(lineNumber, "unclosed quote");
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool parseFlag(const std::string& value, int line, std::string_view key) {
    if (value == "0" || value == "1") {
        return value == "1";
    }
    fail(line, std::string(key) + " must be 0 or 1, not '" + value + "'");
}

int32_t parseNumber(std::string_view text, int line, std::string_view what) {
    try {
        return strToInt(text);
    } catch (const Error&) {
        fail(line, "bad " + std::string(what) + " '" + std::string(text) + "'");
    }
}

std::pair<int32_t, int32_t> parseSize(const std::string& value, int line, std::string_view key) {
    size_t x = value.find('x');
    if (x == std::string::npos) {
        fail(line, std::string(key) + " must be WIDTHxHEIGHT, not '" + value + "'");
    }
    return {parseNumber(std::string_view(value).substr(0, x), line, key),
            parseNumber(std::string_view(value).substr(x + 1), line, key)};
}

TColor parseColor(const std::string& value, int line) {
    if (std::optional<TColor> named = colorFromIdent(value)) {
        return *named;
    }
    std::string_view digits = value;
    int base = 10;
    if (digits.starts_with('$')) {
        digits.remove_prefix(1);
        base = 16;
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (base == 10) {
        return TColor(parseNumber(digits, line, "color"));
    }
    bool ok = !digits.empty() && digits.size() <= 8;
    TColor color = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        ok = ok && d >= 0;
        color = color * 16 + TColor(d < 0 ? 0 : d);
    }
    if (!ok) {
        fail(line, "bad color '" + value + "'");
    }
    return color;
}

PictureFormat parseFormat(const std::string& value, int line) {
    for (auto [name, format] : kFormats) {
        if (name == value) {
            return format;
        }
    }
    fail(line, "format must be bmp24, bmp8, dib8 or rle8, not '" + value + "'");
}

ManifestEntry parseEntry(const std::vector<std::string>& words, int line) {
    ManifestEntry entry;
    entry.line = line;
    for (const std::string& word : words) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            fail(line, "expected key=value, not '" + word + "'");
        }
        std::string key = word.substr(0, eq);
        std::string value = word.substr(eq + 1);
        if (key == "name") {
            entry.name = value;
        } else if (key == "file") {
            entry.file = value;
        } else if (key == "transparent") {
            entry.transparent = parseFlag(value, line, key);
        } else if (key == "system") {
            entry.systemMemory = parseFlag(value, line, key);
        } else if (key == "color") {
            entry.color = parseColor(value, line);
        } else if (key == "pattern") {
            std::tie(entry.patternWidth, entry.patternHeight) = parseSize(value, line, key);
        } else if (key == "skip") {
            std::tie(entry.skipWidth, entry.skipHeight) = parseSize(value, line, key);
        } else if (key == "format") {
            entry.format = parseFormat(value, line);
        } else {
            fail(line, "unknown key '" + key + "'");
        }
    }
    return entry;
}

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

std::vector<ManifestEntry> parseManifest(std::string_view text) {
    std::vector<ManifestEntry> entries;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        std::vector<std::string> words = splitWords(line, lineNumber);
        if (!words.empty()) {
            entries.push_back(parseEntry(words, lineNumber));
        }
    }
    return entries;
}

std::string manifestLine(const ManifestEntry& e) {
    std::string line = "name=" + quoted(e.name);
    if (!e.file.empty()) {
        line += " file=" + quoted(e.file);
    }
    line += " transparent=" + std::to_string(int(e.transparent));
    line += " color=" + colorText(e.color);
    line += " pattern=" + std::to_string(e.patternWidth) + "x" + std::to_string(e.patternHeight);
    line += " skip=" + std::to_string(e.skipWidth) + "x" + std::to_string(e.skipHeight);
    line += " system=" + std::to_string(int(e.systemMemory));
    line += " format=" + std::string(formatName(e.format));
    return line;
}

std::string_view formatName(PictureFormat format) {
    for (auto [name, f] : kFormats) {
        if (f == format) {
            return name;
        }
    }
    return {};
}

std::string colorText(TColor color) {
    if (std::optional<std::string_view> ident = identFromColor(color)) {
        return std::string(*ident);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", unsigned(color));
    return hex;
}

} // namespace quendra::dxgtool

#include "discimage/TocSheet.h"

#include "common/Error.h"
#include "common/Text.h"
#include "discimage/SheetText.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace quendra {

namespace {

constexpr std::array<TrackMode, 9> kModes{{
    {"AUDIO", {2352, 0}, false},
    {"MODE0", {2336, 0}, false},
    {"MODE1", {2048, 0}, true},
    {"MODE1_RAW", {2352, 16}, true},
    {"MODE2", {2336, 8}, true},
    {"MODE2_FORM1", {2048, 0}, true},
    {"MODE2_FORM2", {2324, 0}, false},
    {"MODE2_FORM_MIX", {2336, 8}, true},
    {"MODE2_RAW", {2352, 24}, true},
}};

// What a TRACK may store after each sector's data: the R to W subchannels,
// packed or raw, 96 bytes either way.
constexpr std::array<std::string_view, 2> kSubchannelModes{"RW", "RW_RAW"};
// The words that may follow a TRACK's mode when it names no sub-channel
// mode: its flags, CD-TEXT and data statements, or the next TRACK.
constexpr std::array<std::string_view, 17> kTrackStatements{
    "AUDIOFILE", "CD_TEXT", "COPY",   "DATAFILE",
    "END",       "FIFO",    "FILE",   "FOUR_CHANNEL_AUDIO",
    "ISRC",      "NO",      "PREGAP", "PRE_EMPHASIS",
    "SILENCE",   "START",   "TRACK",  "TWO_CHANNEL_AUDIO",
    "ZERO"};

template <size_t N>
bool oneOf(const std::array<std::string_view, N>& words, std::string_view word) {
    for (std::string_view candidate : words)
        if (sameText(candidate, word))
            return true;
    return false;
}

[[noreturn]] void bad(const std::string& what) {
    throw Error("its TOC file " + what);
}

// The words of the file: quoted texts (without their quotes), braces, and
// the words between, comments left out.
std::vector<std::string> tocWords(std::string_view sheet) {
    std::vector<std::string> words;
    for (std::string_view line : sheetLines(sheet, "TOC file")) {
        size_t at = 0;
        while (at < line.size()) {
            const char c = line[at];
            if (c == ' ' || c == '\t') {
                ++at;
            } else if (line.substr(at).starts_with("//")) {
                break;
            } else if (c == '"') {
                std::string text;
                for (++at; at < line.size() && line[at] != '"'; ++at) {
                    if (line[at] == '\\' && at + 1 < line.size())
                        ++at;
                    text += line[at];
                }
                if (at == line.size())
                    bad("has a quoted text that does not end");
                ++at;
                words.push_back("\"" + text);
            } else if (c == '{' || c == '}') {
                words.emplace_back(1, c);
                ++at;
            } else {
                size_t end = at;
                while (end < line.size() && line[end] != ' ' && line[end] != '\t' &&
                       line[end] != '"' && line[end] != '{' && line[end] != '}')
                    ++end;
                words.emplace_back(line.substr(at, end - at));
                at = end;
            }
        }
    }
    return words;
}

std::optional<uint64_t> plainNumber(std::string_view text) {
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

// A length or position: mm:ss:ff in sectors, or a plain number of the
// file's own units.
struct Amount {
    uint64_t value = 0;
    bool sectors = false;
};

std::optional<Amount> amount(std::string_view text) {
    const size_t first = text.find(':');
    if (first == std::string_view::npos) {
        const auto number = plainNumber(text);
        return number ? std::optional<Amount>({*number, false}) : std::nullopt;
    }
    const size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = plainNumber(text.substr(0, first));
    const auto seconds = plainNumber(text.substr(first + 1, second - first - 1));
    const auto frames = plainNumber(text.substr(second + 1));
    if (!minutes || !seconds || !frames || *minutes > 9999 || *seconds >= 60 || *frames >= 75)
        return std::nullopt;
    return Amount{(*minutes * 60 + *seconds) * 75 + *frames, true};
}

bool quoted(const std::string& word) {
    return !word.empty() && word.front() == '"';
}

} // namespace

DataTrackPlace tocDataTrack(std::string_view sheet) {
    const std::vector<std::string> words = tocWords(sheet);
    // Where the next data from each file starts, while the tracks before
    // say how much of it they used.
    std::map<std::string, std::optional<uint64_t>> nextByte;
    const TrackMode* mode = nullptr;
    // The current track's layout: its mode's, with the subchannel it stores.
    SectorLayout layout;
    bool fileSeen = false;
    size_t tracks = 0;
    std::optional<DataTrackPlace> place;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        auto next = [&]() -> const std::string& {
            static const std::string none;
            return i + 1 < words.size() ? words[i + 1] : none;
        };
        if (word == "{") {
            // CD-TEXT blocks, nested.
            size_t depth = 1;
            while (depth > 0 && ++i < words.size()) {
                if (words[i] == "{")
                    ++depth;
                else if (words[i] == "}")
                    --depth;
            }
        } else if (sameText(word, "TRACK")) {
            if (place)
                break;
            mode = modeNamed(kModes, next());
            if (!mode)
                bad("has a TRACK of a mode it does not know");
            ++i;
            layout = mode->layout;
            if (oneOf(kSubchannelModes, next())) {
                layout = withSubchannel(layout);
                ++i;
            } else if (!next().empty() && !quoted(next()) && next() != "{" &&
                       !oneOf(kTrackStatements, next())) {
                bad("has a TRACK of a sub-channel mode it does not know");
            }
            fileSeen = false;
            ++tracks;
        } else if ((sameText(word, "DATAFILE") || sameText(word, "FILE") ||
                    sameText(word, "AUDIOFILE")) &&
                   mode) {
            const bool dataFile = sameText(word, "DATAFILE");
            if (!quoted(next()) || next().size() == 1)
                bad("has a " + word + " without a file name");
            const std::string name = words[++i].substr(1);
            // A DATAFILE goes on where the track before it left its file; a
            // FILE says where in the file its data starts. Either may add a
            // byte offset.
            std::optional<uint64_t> start =
                dataFile ? nextByte.emplace(name, 0).first->second : std::optional<uint64_t>(0);
            if (next().starts_with('#')) {
                start = plainNumber(std::string_view(next()).substr(1));
                if (!start)
                    bad("has an offset it cannot read");
                ++i;
            }
            if (!start)
                bad("does not say where the data of " + name + " starts");
            const uint64_t unit = dataFile ? 1 : 4;
            if (!dataFile) {
                const auto from = amount(next());
                if (!from)
                    bad("has a FILE without a start");
                *start += from->value * (from->sectors ? layout.sectorBytes : unit);
                ++i;
            }
            std::optional<uint64_t> length;
            if (const auto given = amount(next())) {
                length = given->value * (given->sectors ? layout.sectorBytes : unit);
                ++i;
            }
            if (mode->data && !fileSeen) {
                place = DataTrackPlace();
                place->file = name;
                place->offset = *start;
                place->layout = layout;
                place->first = tracks == 1;
                if (length)
                    place->sectors = *length / layout.sectorBytes;
            }
            nextByte[name] = length ? std::optional<uint64_t>(*start + *length) : std::nullopt;
            fileSeen = true;
        } else if (sameText(word, "START") && place) {
            if (const auto pregap = amount(next()); pregap && pregap->sectors) {
                place->offset += pregap->value * place->layout.sectorBytes;
                if (place->sectors)
                    place->sectors = *place->sectors - std::min(*place->sectors, pregap->value);
                ++i;
            }
        }
    }
    if (!place)
        bad("names no data track");
    return *place;
}

} // namespace quendra

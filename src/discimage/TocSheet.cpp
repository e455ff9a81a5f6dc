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
    {"AUDIO", {cd::kRawSectorBytes, 0}, false},
    {"MODE0", {cd::kMode2SectorBytes, 0}, false},
    {"MODE1", {iso::kSectorBytes, 0}, true},
    {"MODE1_RAW", {cd::kRawSectorBytes, cd::kRawHeaderBytes}, true},
    {"MODE2", {cd::kMode2SectorBytes, cd::kXaSubheaderBytes}, true},
    {"MODE2_FORM1", {iso::kSectorBytes, 0}, true},
    {"MODE2_FORM2", {cd::kXaForm2Bytes, 0}, false},
    {"MODE2_FORM_MIX", {cd::kMode2SectorBytes, cd::kXaSubheaderBytes}, true},
    {"MODE2_RAW", {cd::kRawSectorBytes, cd::kRawHeaderBytes + cd::kXaSubheaderBytes}, true},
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

// A length or position: mm:ss:ff in sectors, or a plain number of the
// file's own units.
struct Amount {
    uint64_t value = 0;
    bool sectors = false;
};

std::optional<Amount> amount(std::string_view text) {
    if (text.find(':') == std::string_view::npos) {
        const auto number = sheetNumber(text);
        return number ? std::optional<Amount>({*number, false}) : std::nullopt;
    }
    const auto frames = sheetFrames(text);
    return frames ? std::optional<Amount>({*frames, true}) : std::nullopt;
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
                start = sheetNumber(std::string_view(next()).substr(1));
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

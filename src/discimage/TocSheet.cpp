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

// The words of a TOC file, taken one after another.
class Words {
  public:
    explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}

    bool done() const { return at_ == words_.size(); }
    // The next word, or "" at the end.
    const std::string& next() const {
        static const std::string none;
        return done() ? none : words_[at_];
    }
    // The next word, moving past it.
    const std::string& take() {
        const std::string& word = next();
        at_ = std::min(at_ + 1, words_.size());
        return word;
    }

  private:
    std::vector<std::string> words_;
    size_t at_ = 0;
};

// Reads a TOC file's tracks up to the first data track's data.
class TocReader {
  public:
    explicit TocReader(std::string_view sheet) : words_(tocWords(sheet)) {}

    DataTrackPlace dataTrack() {
        while (!words_.done()) {
            const std::string word = words_.take();
            if (word == "{") {
                skipBlock();
            } else if (sameText(word, "TRACK")) {
                // The data track's statements end at the next track.
                if (place_)
                    break;
                readTrack();
            } else if (mode_ && (sameText(word, "DATAFILE") || sameText(word, "FILE") ||
                                 sameText(word, "AUDIOFILE"))) {
                readFile(word);
            } else if (place_ && sameText(word, "START")) {
                readStart();
            }
        }
        if (!place_)
            bad("names no data track");
        return *place_;
    }

  private:
    // A CD-TEXT block, which may nest, after its opening brace.
    void skipBlock() {
        for (size_t depth = 1; depth > 0 && !words_.done();) {
            const std::string& word = words_.take();
            if (word == "{")
                ++depth;
            else if (word == "}")
                --depth;
        }
    }

    // TRACK's mode and the sub-channel mode that may follow it.
    void readTrack() {
        mode_ = modeNamed(kModes, words_.take());
        if (!mode_)
            bad("has a TRACK of a mode it does not know");
        layout_ = mode_->layout;
        const std::string& next = words_.next();
        if (oneOf(kSubchannelModes, next)) {
            layout_ = withSubchannel(layout_);
            words_.take();
        } else if (!next.empty() && !quoted(next) && next != "{" &&
                   !oneOf(kTrackStatements, next)) {
            bad("has a TRACK of a sub-channel mode it does not know");
        }
        fileSeen_ = false;
        ++tracks_;
    }

    // A length or position in bytes: mm:ss:ff counts the track's sectors, a
    // plain number `unit`s. Taken only when the next word is one.
    std::optional<uint64_t> takeAmount(uint64_t unit) {
        const auto given = amount(words_.next());
        if (!given)
            return std::nullopt;
        words_.take();
        return given->value * (given->sectors ? layout_.sectorBytes : unit);
    }

    // A DATAFILE goes on where the track before it left its file; a FILE
    // (or AUDIOFILE) says where in the file its data starts, in samples of 4
    // bytes. Either may add a byte offset, and give a length.
    void readFile(const std::string& keyword) {
        const bool dataFile = sameText(keyword, "DATAFILE");
        if (!quoted(words_.next()) || words_.next().size() == 1)
            bad("has a " + keyword + " without a file name");
        const std::string name = words_.take().substr(1);
        std::optional<uint64_t> start =
            dataFile ? nextByte_.emplace(name, 0).first->second : std::optional<uint64_t>(0);
        if (words_.next().starts_with('#')) {
            start = sheetNumber(std::string_view(words_.take()).substr(1));
            if (!start)
                bad("has an offset it cannot read");
        }
        if (!start)
            bad("does not say where the data of " + name + " starts");
        const uint64_t unit = dataFile ? 1 : 4;
        if (!dataFile) {
            const auto from = takeAmount(unit);
            if (!from)
                bad("has a FILE without a start");
            *start += *from;
        }
        const std::optional<uint64_t> length = takeAmount(unit);
        if (mode_->data && !fileSeen_)
            placeDataTrack(name, *start, length);
        nextByte_[name] = length ? std::optional<uint64_t>(*start + *length) : std::nullopt;
        fileSeen_ = true;
    }

    void placeDataTrack(const std::string& file, uint64_t offset, std::optional<uint64_t> length) {
        place_ = DataTrackPlace();
        place_->file = file;
        place_->offset = offset;
        place_->layout = layout_;
        place_->first = tracks_ == 1;
        if (length)
            place_->sectors = *length / layout_.sectorBytes;
    }

    // The data track's pregap, which its file holds before INDEX 01.
    void readStart() {
        const auto pregap = amount(words_.next());
        if (!pregap || !pregap->sectors)
            return;
        words_.take();
        place_->offset += pregap->value * place_->layout.sectorBytes;
        if (place_->sectors)
            place_->sectors = *place_->sectors - std::min(*place_->sectors, pregap->value);
    }

    Words words_;
    // Where the next data from each file starts, while the tracks before
    // say how much of it they used.
    std::map<std::string, std::optional<uint64_t>> nextByte_;
    const TrackMode* mode_ = nullptr;
    // The current track's layout: its mode's, with the subchannel it stores.
    SectorLayout layout_;
    bool fileSeen_ = false;
    size_t tracks_ = 0;
    std::optional<DataTrackPlace> place_;
};

} // namespace

DataTrackPlace tocDataTrack(std::string_view sheet) {
    return TocReader(sheet).dataTrack();
}

} // namespace quendra

// The rich-text reader: a single pass over the bytes with an explicit group
// stack, so no input can drive it into deep recursion.
#include "common/Text.h"
#include "input/Rtf.h"
#include "input/RtfWords.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace quendra {

namespace {

// Groups nested deeper than this are skipped as a whole.
constexpr size_t kMaxDepth = 256;
// Font names longer than this are cut; no real face name comes near it.
constexpr size_t kMaxFaceName = 255;
// Control-word names are cut to this length, but every letter is still consumed, so a long name
// never spills into text.
constexpr size_t kMaxWordLength = 32;

// Where a group's characters go: shown text, nowhere, the font-name table or the colour table.
enum class Destination { Text, Skip, FontTable, ColourTable };

// One group's settings, pushed on '{' and restored on '}', so formatting set inside a group ends
// with it.
struct GroupState {
    RichTextFormat format;
    // -1 means no \f is in effect, so the \deff font is used.
    int32_t font = -1;
    int32_t unicodeSkip = 1;
    Destination destination = Destination::Text;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class RtfParser {
  public:
    explicit RtfParser(std::string_view in) : in_(in) {}

    RichText run() {
        // Stops at the end of input or once the outermost group has closed; bare CR and LF are not
        // text.
        while (pos_ < in_.size() && !finished_) {
            const char c = in_[pos_++];
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                control();
            else if (c != '\r' && c != '\n')
                character(static_cast<unsigned char>(c));
        }
        // Text after the last \par still forms a paragraph.
        if (!paragraph_.runs.empty())
            endParagraph();
        return std::move(document_);
    }

  private:
    // True past the depth limit or in a skipped destination; text and symbols wait on it.
    bool skipping() const { return overflow_ > 0 || state_.destination == Destination::Skip; }

    void openGroup() {
        pendingSkip_ = 0;
        // Past the limit nothing is pushed, and the counter pairs each extra '{' with its '}'.
        // Example: with 256 groups on the stack the next '{' makes it 1, and its '}' brings it
        // back to 0 without popping.
        if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
    }

    void closeGroup() {
        pendingSkip_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // A stray '}' with no open group is ignored.
        if (stack_.empty())
            return;
        // The last font entry may lack its ';', so the name gathered so far is kept when its group
        // closes.
        if (state_.destination == Destination::FontTable)
            commitFace();
        state_ = stack_.back();
        stack_.pop_back();
        // The outermost group is the document; whatever follows it is not.
        if (stack_.empty())
            finished_ = true;
    }

    void control() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        switch (c) {
        case '\'':
            hexCharacter();
            return;
        case '\\':
        case '{':
        case '}':
            character(static_cast<unsigned char>(c));
            return;
        // \~ and \_ are the non-breaking space and the non-breaking hyphen.
        case '~':
            symbol(0x00A0);
            return;
        case '_':
            symbol(0x2011);
            return;
        case '*':
            // Marks a destination that readers who do not know it skip;
            // this reader knows none of them.
            if (overflow_ == 0)
                state_.destination = Destination::Skip;
            return;
        case '\r':
        case '\n':
            if (!consumeSkipped())
                word("par", std::nullopt);
            return;
        // Other control symbols show nothing but still count as a fallback character.
        default:
            consumeSkipped();
            return;
        }
    }

    void controlWord() {
        std::string name;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (name.size() < kMaxWordLength)
                name += in_[pos_];
            ++pos_;
        }
        std::optional<int32_t> parameter;
        bool negative = false;
        // A '-' counts as a sign only when a digit follows it.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < in_.size() && isDigit(in_[pos_])) {
            int64_t value = 0;
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                // Clamped so no digit string overflows. Example: \fs99999999999 reads as
                // 2147483647, which \fs then cuts to 3276.
                value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
                ++pos_;
            }
            parameter = int32_t(negative ? -value : value);
        }
        // One space after a control word is its delimiter, not text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        if (name == "bin") {
            // Binary data: its bytes are not rich text, whatever they look like.
            if (parameter && *parameter > 0)
                pos_ += std::min<size_t>(size_t(*parameter), in_.size() - pos_);
            return;
        }
        if (consumeSkipped())
            return;
        word(name, parameter);
    }

    void word(std::string_view name, std::optional<int32_t> parameter) {
        if (overflow_ > 0)
            return;
        // Destination words are tested first, then words inside a table, so table contents never
        // change formatting.
        if (isSkippedDestination(name)) {
            state_.destination = Destination::Skip;
            return;
        }
        if (name == "fonttbl") {
            state_.destination = Destination::FontTable;
            return;
        }
        if (name == "colortbl") {
            state_.destination = Destination::ColourTable;
            return;
        }
        if (state_.destination == Destination::FontTable) {
            fontTableWord(name, parameter);
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            colourTableWord(name, parameter);
            return;
        }
        // Formatting changes even inside a skipped destination, but it lasts only until that group
        // closes.
        formatWord(name, parameter);
        if (skipping())
            return;
        // Section, page and row ends also close a paragraph.
        if (name == "par" || name == "sect" || name == "page" || name == "row") {
            endParagraph();
        } else if (name == "u" && parameter) {
            unicode(*parameter);
        } else if (auto c = textWordCharacter(name)) {
            emit(*c);
        }
    }

    void formatWord(std::string_view name, std::optional<int32_t> parameter) {
        // No parameter or a non-zero one turns a toggle on: \b sets bold and \b0 clears it.
        const bool on = !parameter || *parameter != 0;
        RichTextFormat& f = state_.format;
        if (name == "plain") {
            f = RichTextFormat{};
            state_.font = -1;
        } else if (name == "b") {
            f.bold = on;
        } else if (name == "i") {
            f.italic = on;
        } else if (isUnderlineWord(name)) {
            f.underline = on;
        } else if (name == "ulnone") {
            f.underline = false;
        } else if (name == "fs") {
            // Half points: \fs24 gives 24 (12 pt). No value or a non-positive one gives 0, and
            // values above 3276 are cut to 3276.
            f.halfPoints = parameter && *parameter > 0 ? std::min(*parameter, 3276) : 0;
        } else if (name == "cf") {
            // \cf indexes the colour table; an index past its end, or an entry without components,
            // leaves no colour.
            f.colour = std::nullopt;
            if (parameter && *parameter >= 0 && size_t(*parameter) < colours_.size())
                f.colour = colours_[size_t(*parameter)];
        } else if (name == "f" && parameter) {
            state_.font = *parameter;
        } else if (name == "deff" && parameter) {
            defaultFont_ = *parameter;
        } else if (name == "uc" && parameter) {
            state_.unicodeSkip = std::clamp(*parameter, 0, 16);
        }
    }

    void fontTableWord(std::string_view name, std::optional<int32_t> parameter) {
        if (name == "f" && parameter) {
            // A new font number closes the previous entry's name.
            commitFace();
            tableFont_ = *parameter;
        }
    }

    void colourTableWord(std::string_view name, std::optional<int32_t> parameter) {
        // Components are kept in 0..255; words other than the three leave the entry unchanged.
        const int32_t value = std::clamp(parameter.value_or(0), 0, 255);
        if (name == "red")
            colour_.red = value;
        else if (name == "green")
            colour_.green = value;
        else if (name == "blue")
            colour_.blue = value;
        else
            return;
        colour_.given = true;
    }

    void hexCharacter() {
        int value = 0;
        int digits = 0;
        // At most two hex digits are read. Example: \'e9 gives 233; with no digit nothing is
        // added.
        while (digits < 2 && pos_ < in_.size() && hexDigitValue(in_[pos_]) >= 0) {
            value = value * 16 + hexDigitValue(in_[pos_]);
            ++pos_;
            ++digits;
        }
        if (digits > 0)
            character(static_cast<unsigned char>(value));
    }

    // A character of the input (or of a \'hh escape), read as Windows-1252.
    void character(unsigned char c) {
        // The fallback check comes first, so a fallback character is dropped even inside a table.
        if (consumeSkipped() || overflow_ > 0)
            return;
        switch (state_.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (c == ';')
                commitFace();
            else if (tableName_.size() < kMaxFaceName && c >= 0x20)
                tableName_ += char(c);
            return;
        case Destination::ColourTable:
            // Each ';' ends one colour entry. An entry with no red, green or blue word becomes an
            // empty slot, which keeps later indices in step with \cf. Example:
            // \red255\green0\blue0; stores 0xFF0000.
            if (c == ';') {
                colours_.push_back(colour_.given ? std::optional<uint32_t>(colour_.rgb())
                                                 : std::nullopt);
                colour_ = {};
            }
            return;
        case Destination::Text:
            if (c == '\t' || c >= 0x20)
                emit(unicodeFrom1252(c));
            return;
        }
    }

    void symbol(char32_t c) {
        if (!consumeSkipped() && !skipping())
            emit(c);
    }

    // \uN: a UTF-16 unit as a signed 16-bit number, followed by fallback
    // characters for readers that do not know \u.
    void unicode(int32_t value) {
        const auto unit = char32_t(uint16_t(int16_t(value)));
        // The next unicodeSkip characters, symbols or control words are dropped as fallback.
        pendingSkip_ = state_.unicodeSkip;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate is held for its low half; an earlier one still held becomes U+FFFD
            // first.
            emit(std::nullopt);
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
            // Example: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendText(0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate_.reset();
        } else {
            // A low surrogate with no held high half reaches appendUtf8, which writes U+FFFD.
            emit(unit);
        }
    }

    // Drops one fallback character after \u; true when it did.
    bool consumeSkipped() {
        if (pendingSkip_ == 0)
            return false;
        --pendingSkip_;
        return true;
    }

    // Text of the document; a high surrogate still waiting for its pair
    // becomes a replacement character first.
    void emit(std::optional<char32_t> c) {
        // Any text other than a matching low half breaks a held pair.
        if (highSurrogate_) {
            appendText(0xFFFD);
            highSurrogate_.reset();
        }
        if (c)
            appendText(*c);
    }

    void appendText(char32_t c) {
        RichTextFormat format = state_.format;
        // A group without \f uses the \deff font; a number missing from the font table leaves the
        // face as the group's format has it.
        const int32_t font = state_.font >= 0 ? state_.font : defaultFont_;
        if (auto face = faces_.find(font); face != faces_.end())
            format.face = face->second;
        // Characters with equal formatting join the last run, so a new run starts only where the
        // format changes.
        if (paragraph_.runs.empty() || !(paragraph_.runs.back().format == format))
            paragraph_.runs.push_back(RichTextRun{{}, std::move(format)});
        appendUtf8(paragraph_.runs.back().text, c);
    }

    void endParagraph() {
        // Flushes a held high surrogate before the paragraph closes. Empty paragraphs are kept, so
        // \par\par gives a blank line.
        emit(std::nullopt);
        document_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = {};
    }

    void commitFace() {
        std::string name = tableName_;
        // Spaces are trimmed at both ends. An all-space name, or one read before any \f number,
        // records nothing, and the name is read as Windows-1252.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        size_t start = name.find_first_not_of(' ');
        if (start != std::string::npos && tableFont_ >= 0)
            faces_[tableFont_] = utf8From1252(name.substr(start));
        tableName_.clear();
    }

    struct Colour {
        int32_t red = 0, green = 0, blue = 0;
        bool given = false;
        uint32_t rgb() const { return uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue); }
    };

    std::string_view in_;
    size_t pos_ = 0;
    bool finished_ = false;
    std::vector<GroupState> stack_;
    GroupState state_;
    // Depth of '{' beyond kMaxDepth not yet closed.
    size_t overflow_ = 0;
    int32_t pendingSkip_ = 0;
    std::optional<char32_t> highSurrogate_;

    // Face names by font number, taken from the font table.
    std::map<int32_t, std::string> faces_;
    int32_t defaultFont_ = -1;
    int32_t tableFont_ = -1;
    std::string tableName_;
    // Colour table entries in order, indexed by \cf.
    std::vector<std::optional<uint32_t>> colours_;
    Colour colour_;

    RichText document_;
    RichTextParagraph paragraph_;
};

} // namespace

RichText parseRtf(std::string_view bytes) {
    return RtfParser(bytes).run();
}

} // namespace quendra

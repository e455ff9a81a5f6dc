// The rich-text reader: a single pass over the bytes with an explicit group
// stack, so no input can drive it into deep recursion.
#include "formats/Rtf.h"
#include "common/Text.h"
#include "formats/RtfCodePages.h"
#include "formats/RtfTables.h"
#include "formats/RtfWords.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quendra {

namespace {

// Groups nested deeper than this are skipped as a whole.
constexpr size_t kMaxDepth = 256;
// Longer control-word names are cut to this many letters, while reading still runs past every
// letter, so a long run of letters costs no memory and the cut name then matches only a word that
// shares its first 32 letters.
constexpr size_t kMaxWordLength = 32;
// Lengths beyond 22 inches (a page of any size) are kept at that.
constexpr int32_t kMaxTwips = 22 * 1440;
// addTabStop adds no stop beyond this many per paragraph; later ones are dropped.
constexpr size_t kMaxTabStops = 64;

// Where the text of a group goes. `Unknown` is a starred destination the
// reader does not know: its text is not shown, but a field result inside
// it is, since some writers wrap whole fields in such a group.
enum class Destination { Text, Skip, Unknown, FontTable, ColourTable };

struct GroupState {
    RichTextFormat format;
    RichTextParagraphFormat paragraph;
    int32_t font = -1;
    int32_t unicodeSkip = 1;
    bool hidden = false;
    Destination destination = Destination::Text;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Destinations this reader acts on, so a "\*" before them does not hide them.
bool isKnownDestination(std::string_view name) {
    return name == "fonttbl" || name == "colortbl" || name == "field" || name == "fldrslt" ||
           isSkippedDestination(name);
}

int32_t twips(std::optional<int32_t> parameter) {
    return std::clamp(parameter.value_or(0), -kMaxTwips, kMaxTwips);
}

// Used once per input through run(). Group state lives in `state_` and `stack_`; the font and
// colour tables, the code page, waiting bytes, the paragraph being built and the document persist
// across groups.
class RtfParser {
  public:
    explicit RtfParser(std::string_view in) : in_(in) {}

    RichText run() {
        // Reading stops at the end of the input or once the outermost group closes; raw CR and LF
        // bytes are ignored, and only an escaped one marks a paragraph.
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
        // Bytes still waiting are decoded, and a last paragraph with text but no closing \par is
        // kept; an empty one is dropped.
        flushBytes();
        if (!paragraph_.runs.empty())
            endParagraph(paragraph_.format);
        return std::move(document_);
    }

  private:
    // Hidden (\v) text is not checked here; appendText drops it.
    bool showing() const { return overflow_ == 0 && state_.destination == Destination::Text; }

    // Bytes are flushed first so they decode in the font in force before the group changes it.
    // Past kMaxDepth no state is pushed: `overflow_` counts the extra levels, everything inside is
    // ignored, and closeGroup counts them down again.
    void openGroup() {
        flushBytes();
        pendingSkip_ = 0;
        starred_ = false;
        if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
    }

    // An unmatched '}' with nothing on the stack is ignored. Each group closing inside the font
    // table, the table's or a single font's, commits a face name still being gathered without its
    // ';'.
    void closeGroup() {
        flushBytes();
        pendingSkip_ = 0;
        starred_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty())
            return;
        if (state_.destination == Destination::FontTable)
            fonts_.endGroup();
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
        default:
            break;
        }
        flushBytes();
        starred_ = false;
        switch (c) {
        case '~':
            symbol(0x00A0);
            return;
        case '_':
            symbol(0x2011);
            return;
        case '*':
            star();
            return;
        case '\r':
        case '\n':
            if (!consumeSkipped())
                word("par", std::nullopt);
            return;
        default:
            consumeSkipped();
            return;
        }
    }

    // "\*": the group is a destination that readers who do not know it skip.
    void star() {
        // The destination before the star is kept so a known word that follows can restore it.
        // Text becomes Unknown, so a field result inside can still show; the font and colour
        // tables become Skip; Skip and Unknown stay as they are.
        if (overflow_ > 0)
            return;
        beforeStar_ = state_.destination;
        starred_ = true;
        if (state_.destination == Destination::Text)
            state_.destination = Destination::Unknown;
        else if (state_.destination != Destination::Unknown)
            state_.destination = Destination::Skip;
    }

    // A '-' is a sign only when a digit follows it. One space after the word is its delimiter and
    // is consumed.
    void controlWord() {
        flushBytes();
        std::string name;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (name.size() < kMaxWordLength)
                name += in_[pos_];
            ++pos_;
        }
        std::optional<int32_t> parameter;
        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < in_.size() && isDigit(in_[pos_])) {
            int64_t value = 0;
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                // The value saturates: \fs99999999999 reads as 2147483647, and with '-' as
                // -2147483647.
                value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
                ++pos_;
            }
            parameter = int32_t(negative ? -value : value);
        }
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

    // The order matters. Only the first word after \* decides: an unknown name leaves the group
    // hidden, a known one restores the destination and goes on. \fldrslt turns Unknown back to
    // Text but leaves Skip, as inside \fldinst, alone. Document, character and paragraph words
    // take effect in every destination but the two tables, even where no text shows; only the
    // words that give text or break paragraphs need showing().
    void word(std::string_view name, std::optional<int32_t> parameter) {
        if (overflow_ > 0)
            return;
        if (std::exchange(starred_, false)) {
            if (!isKnownDestination(name))
                return;
            state_.destination = beforeStar_;
        }
        if (isSkippedDestination(name)) {
            state_.destination = Destination::Skip;
            return;
        }
        if (name == "fldrslt") {
            if (state_.destination == Destination::Unknown)
                state_.destination = Destination::Text;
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
            fonts_.word(name, parameter);
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            colours_.word(name, parameter);
            return;
        }
        documentWord(name, parameter);
        formatWord(name, parameter);
        paragraphWord(name, parameter);
        if (!showing())
            return;
        // \cell only counts the tabs placed before the next text; \pard also resets the paragraph
        // format through paragraphWord.
        if (name == "par" || name == "sect" || name == "page") {
            paragraphMark();
        } else if (name == "row") {
            endRow();
        } else if (name == "cell") {
            ++cellTabs_;
        } else if (name == "trowd" || name == "intbl") {
            inRow_ = true;
        } else if (name == "pard") {
            inRow_ = false;
        } else if (name == "u" && parameter) {
            unicode(*parameter);
        } else if (auto c = textWordCharacter(name)) {
            emit(*c);
        }
    }

    // \ansicpg overrides the code page set by \ansi, \mac, \pc or \pca when positive; \deftab
    // ignores non-positive values and is capped at kMaxTwips.
    void documentWord(std::string_view name, std::optional<int32_t> parameter) {
        if (name == "ansi")
            documentCodePage_ = kCodePageWindowsLatin;
        else if (name == "mac")
            documentCodePage_ = kCodePageMacRoman;
        else if (name == "pc")
            documentCodePage_ = kCodePageDos;
        else if (name == "pca")
            documentCodePage_ = kCodePageDosLatin;
        else if (name == "ansicpg" && parameter && *parameter > 0)
            documentCodePage_ = *parameter;
        else if (name == "deff" && parameter)
            defaultFont_ = *parameter;
        else if (name == "deftab" && parameter && *parameter > 0)
            document_.defaultTabWidth = std::min(*parameter, kMaxTwips);
    }

    void formatWord(std::string_view name, std::optional<int32_t> parameter) {
        const bool on = !parameter || *parameter != 0;
        RichTextFormat& f = state_.format;
        if (name == "plain") {
            f = RichTextFormat{};
            state_.font = -1;
            state_.hidden = false;
        } else if (name == "b") {
            f.bold = on;
        } else if (name == "i") {
            f.italic = on;
        } else if (isUnderlineWord(name)) {
            f.underline = on;
        } else if (name == "ulnone") {
            f.underline = false;
        } else if (name == "v") {
            state_.hidden = on;
        } else if (name == "fs") {
            f.halfPoints = parameter && *parameter > 0 ? std::min(*parameter, 3276) : 0;
        } else if (name == "cf") {
            f.colour = colours_.colour(parameter);
        } else if (name == "f" && parameter) {
            state_.font = *parameter;
        } else if (name == "uc" && parameter) {
            state_.unicodeSkip = std::clamp(*parameter, 0, 16);
        }
    }

    // \pard clears every setting, tab stops included. A bare \li or \fi reads as 0; indents may be
    // negative, spacing and tab stops are raised to 0, and \tx without a parameter adds nothing.
    void paragraphWord(std::string_view name, std::optional<int32_t> parameter) {
        RichTextParagraphFormat& p = state_.paragraph;
        if (name == "pard")
            p = RichTextParagraphFormat{};
        else if (name == "ql")
            p.alignment = RichTextAlignment::Left;
        else if (name == "qc")
            p.alignment = RichTextAlignment::Centre;
        else if (name == "qr")
            p.alignment = RichTextAlignment::Right;
        else if (name == "qj")
            p.alignment = RichTextAlignment::Justify;
        else if (name == "li" || name == "lin")
            p.leftIndent = twips(parameter);
        else if (name == "ri" || name == "rin")
            p.rightIndent = twips(parameter);
        else if (name == "fi")
            p.firstIndent = twips(parameter);
        else if (name == "sb")
            p.spaceBefore = std::max(0, twips(parameter));
        else if (name == "sa")
            p.spaceAfter = std::max(0, twips(parameter));
        else if ((name == "tx" || name == "tb") && parameter)
            addTabStop(p.tabStops, std::max(0, twips(parameter)));
    }

    // Keeps stops sorted and unique by binary search: 720 into {360, 1440} gives {360, 720, 1440};
    // a second 720 is not added.
    static void addTabStop(std::vector<int32_t>& stops, int32_t position) {
        auto at = std::ranges::lower_bound(stops, position);
        if ((at == stops.end() || *at != position) && stops.size() < kMaxTabStops)
            stops.insert(at, position);
    }

    // Takes at most two hex digits. With no digit nothing is produced and the next bytes are read
    // as text; with one, \'a gives byte 0x0A, which character drops as a control byte.
    void hexCharacter() {
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < in_.size() && hexDigitValue(in_[pos_]) >= 0) {
            value = value * 16 + hexDigitValue(in_[pos_]);
            ++pos_;
            ++digits;
        }
        if (digits > 0)
            character(static_cast<unsigned char>(value));
    }

    // A byte of text, literal or from a \'hh escape, in the code page of the
    // font in use. Bytes beyond ASCII wait in `bytes_` until something else
    // comes, so that both bytes of a two-byte character decode together.
    void character(unsigned char c) {
        // Any byte ends a \* window, so a star not followed directly by a word keeps the group
        // hidden. In a multi-byte code page, once a lead byte waits, the next byte joins it even
        // below 0x80, as a Shift-JIS trail byte can be. Other control bytes but tab are dropped.
        starred_ = false;
        if (consumeSkipped() || overflow_ > 0)
            return;
        switch (state_.destination) {
        case Destination::Skip:
        case Destination::Unknown:
            return;
        case Destination::FontTable:
            fonts_.character(c);
            return;
        case Destination::ColourTable:
            colours_.character(c);
            return;
        case Destination::Text:
            if (c >= 0x80 || (!bytes_.empty() && isMultiByteCodePage(codePage())))
                bytes_ += char(c);
            else if (c == '\t' || c >= 0x20)
                emit(c);
            return;
        }
    }

    // The font's own code page, from \cpg or \fcharset, wins; otherwise the document's.
    int32_t codePage() const {
        const int32_t font = state_.font >= 0 ? state_.font : defaultFont_;
        if (const RtfFontTable::Font* found = fonts_.find(font); found && found->codePage > 0)
            return found->codePage;
        return documentCodePage_;
    }

    // Decoding uses the code page in force now, which is why every state change flushes first.
    // Decoded text breaks a waiting high surrogate.
    void flushBytes() {
        if (bytes_.empty())
            return;
        std::string text;
        decoder_.decode(codePage(), bytes_, text);
        bytes_.clear();
        dropHighSurrogate();
        appendText(text);
    }

    void symbol(char32_t c) {
        if (!consumeSkipped() && showing())
            emit(c);
    }

    // \uN: a UTF-16 unit as a signed 16-bit number, followed by fallback
    // characters for readers that do not know \u.
    void unicode(int32_t value) {
        const auto unit = char32_t(uint16_t(int16_t(value)));
        pendingSkip_ = state_.unicodeSkip;
        flushBytes();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            dropHighSurrogate();
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
            appendCharacter(0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate_.reset();
        } else {
            emit(unit);
        }
    }

    // Drops one fallback character after \u; true when it did.
    bool consumeSkipped() {
        // Each call uses up one fallback: a byte, hex escape, symbol or whole control word counts
        // as one.
        if (pendingSkip_ == 0)
            return false;
        --pendingSkip_;
        return true;
    }

    // A character of the document, after any bytes still waiting.
    void emit(char32_t c) {
        flushBytes();
        dropHighSurrogate();
        appendCharacter(c);
    }

    // A high surrogate whose pair never came shows as a replacement character.
    void dropHighSurrogate() {
        if (highSurrogate_) {
            highSurrogate_.reset();
            appendCharacter(0xFFFD);
        }
    }

    void appendCharacter(char32_t c) {
        std::string text;
        appendUtf8(text, c);
        appendText(text);
    }

    // The face comes from the font number at the moment of appending, and text joins the last run
    // only when the whole format, face included, matches. After two \cell words the next text
    // starts with two tabs; after a paragraph mark inside a cell it starts with one space; a row's
    // trailing \cell adds nothing, since tabs come only before text.
    void appendText(std::string_view text) {
        if (text.empty() || state_.hidden)
            return;
        RichTextFormat format = state_.format;
        const int32_t font = state_.font >= 0 ? state_.font : defaultFont_;
        if (const RtfFontTable::Font* found = fonts_.find(font))
            format.face = found->face;
        if (paragraph_.runs.empty())
            paragraph_.format = state_.paragraph;
        if (paragraph_.runs.empty() || !(paragraph_.runs.back().format == format))
            paragraph_.runs.push_back(RichTextRun{{}, std::move(format)});
        std::string& run = paragraph_.runs.back().text;
        // Cells of a table row follow each other on one line, a tab apart.
        if (cellTabs_ > 0)
            run.append(cellTabs_, '\t');
        else if (cellBreak_)
            run += ' ';
        cellTabs_ = 0;
        cellBreak_ = false;
        run += text;
    }

    // A paragraph mark inside a table cell only parts the cell's paragraphs.
    void paragraphMark() {
        if (inRow_)
            cellBreak_ = true;
        else
            endParagraph(state_.paragraph);
    }

    // Tabs and breaks still pending are dropped, and the row ends a paragraph even when it held no
    // text.
    void endRow() {
        cellTabs_ = 0;
        cellBreak_ = false;
        inRow_ = false;
        endParagraph(state_.paragraph);
    }

    // The paragraph takes the format in force at its mark, so a \qc just before \par centres all
    // of it. A paragraph without runs is still kept, as an empty line.
    void endParagraph(RichTextParagraphFormat format) {
        dropHighSurrogate();
        paragraph_.format = std::move(format);
        document_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = {};
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool finished_ = false;
    std::vector<GroupState> stack_;
    GroupState state_;
    size_t overflow_ = 0;
    int32_t pendingSkip_ = 0;
    // True only from \* until the next word, byte, symbol or group mark.
    bool starred_ = false;
    Destination beforeStar_ = Destination::Text;
    std::optional<char32_t> highSurrogate_;

    CodePageDecoder decoder_;
    int32_t documentCodePage_ = kCodePageWindowsLatin;
    std::string bytes_;

    // Declared after `decoder_` and `documentCodePage_`, so both exist when the table takes its
    // references; a later \ansicpg changes the code page of faces decoded afterwards.
    RtfFontTable fonts_{decoder_, documentCodePage_};
    int32_t defaultFont_ = -1;
    RtfColourTable colours_;

    bool inRow_ = false;
    size_t cellTabs_ = 0;
    bool cellBreak_ = false;

    RichText document_;
    RichTextParagraph paragraph_;
};

} // namespace

RichText parseRtf(std::string_view bytes) {
    return RtfParser(bytes).run();
}

} // namespace quendra

/*
 * Reads numbered title blocks out of a disc's data list and renders them either as tab-separated
 * text lines or as one JSON array. discTitles looks for each block's begin marker from 1 to 100
 * and reads the fields at fixed line offsets from it. It then gathers requirement lines up to the
 * block's end marker. writeTitleLines and titlesJson only format the resulting DiscTitle records,
 * so the block layout is known solely to discTitles and the offset constants above it.
 */
#include "program/Titles.h"

#include "common/Json.h"
#include "common/Text.h"

namespace quendra {

namespace {

// Title blocks the editor can hold.
constexpr int32_t kLastBlock = 100;

// The block line offsets of the fields.
constexpr int32_t kTitleLine = 1;
constexpr int32_t kInstallerLine = 5;
constexpr int32_t kReadmeLine = 8;
constexpr int32_t kSupportLine = 9;
constexpr int32_t kFirstRequirementLine = 10;
constexpr int32_t kLastRequirementLine = 12;

// Any index outside the list gives an empty string, so a block that runs past the end of the list
// yields empty fields instead of failing.
std::string lineAt(const DiscDataList& list, int32_t index) {
    return index >= 0 && index < list.count() ? list.lines()[size_t(index)] : std::string();
}

// UTF-8 text as one field of one line: every control character (C0, DEL,
// and C1, U+0080 to U+009F) becomes a blank.
std::string oneLine(std::string text) {
    // A C1 control character is the two-byte UTF-8 sequence 0xC2 0x80..0x9F and is replaced by a
    // single blank, which shortens the text by one byte. For example, "a\xC2\x85b" becomes "a b",
    // and the loop goes on from the byte after the new blank.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            text[i] = ' ';
        } else if (byte == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            text.replace(i, 2, " ");
        }
    }
    return text;
}

std::string field(std::string_view text) {
    // Fields from the disc data go through utf8From1252 first, so the control-character pass sees
    // UTF-8.
    return oneLine(utf8From1252(text));
}

} // namespace

std::vector<DiscTitle> discTitles(const DiscDataList& list) {
    std::vector<DiscTitle> titles;
    // Block numbers without a begin marker are skipped, so the result can have gaps, such as
    // blocks 1, 3 and 7.
    for (int32_t n = 1; n <= kLastBlock; ++n) {
        const int32_t begin = list.FindLine(beginMarker(n));
        if (begin < 0)
            continue;
        DiscTitle title;
        title.block = n;
        title.title = lineAt(list, begin + kTitleLine);
        title.installer = lineAt(list, begin + kInstallerLine);
        title.readme = lineAt(list, begin + kReadmeLine);
        title.techSupport = lineAt(list, begin + kSupportLine);
        const int32_t end = list.FindLine(endMarker(n));
        const int32_t last = end > begin ? end - 1 : begin + kLastRequirementLine;
        for (int32_t i = begin + kFirstRequirementLine; i <= last && i < list.count(); ++i)
            title.requirements.push_back(list.lines()[size_t(i)]);
        titles.push_back(std::move(title));
    }
    return titles;
}

void writeTitleLines(std::ostream& out, std::string_view disc,
                     const std::vector<DiscTitle>& titles) {
    for (const DiscTitle& t : titles) {
        // The disc path goes through wellFormedUtf8 and then oneLine, while the disc-data fields
        // go through field. Because every field has its tabs and breaks blanked, each title ends
        // as exactly one line.
        out << oneLine(wellFormedUtf8(disc)) << '\t' << t.block << '\t' << field(t.title) << '\t'
            << field(t.installer) << '\t' << field(t.readme) << '\t' << field(t.techSupport);
        for (const std::string& line : t.requirements)
            out << '\t' << field(line);
        out << '\n';
    }
}

std::string titlesJson(const std::vector<ListedDisc>& discs) {
    JsonWriter json;
    json.beginArray();
    for (const ListedDisc& disc : discs) {
        for (const DiscTitle& t : disc.titles) {
            // Only the disc path is written with utf8Value. The other fields are passed to the
            // writer as DiscTitle holds them.
            json.beginObject().key("disc").utf8Value(disc.disc);
            json.field("block", t.block)
                .field("title", t.title)
                .field("installer", t.installer)
                .field("readme", t.readme)
                .field("techSupport", t.techSupport);
            json.key("requirements").beginArray();
            for (const std::string& line : t.requirements)
                json.value(line);
            json.endArray().endObject();
        }
    }
    json.endArray();
    return json.str();
}

} // namespace quendra

#include "program/Titles.h"

#include "common/Json.h"
#include "common/Text.h"

#include <algorithm>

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

std::string lineAt(const DiscDataList& list, int32_t index) {
    return index >= 0 && index < list.count() ? list.lines()[size_t(index)] : std::string();
}

std::string field(std::string_view text) {
    std::string out = utf8From1252(text);
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

} // namespace

std::vector<DiscTitle> discTitles(const DiscDataList& list) {
    std::vector<DiscTitle> titles;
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
        out << field(disc) << '\t' << t.block << '\t' << field(t.title) << '\t'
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
            json.beginObject()
                .field("disc", disc.disc)
                .field("block", t.block)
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

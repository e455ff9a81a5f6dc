/*
 * Holds the word lists the rich-text reader consults: destinations whose groups are skipped, the
 * underline variants, and the words that stand for one character. Each lookup is a linear search
 * by exact name.
 */
#include "formats/RtfWords.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quendra {

namespace {

// A group gives no text from one of these words on. \fldinst is among them, so a field's
// instructions stay hidden while its \fldrslt result shows.
constexpr std::string_view kSkippedDestinations[] = {
    "annotation",
    "atnauthor",
    "atnid",
    "author",
    "bkmkend",
    "bkmkstart",
    "buptim",
    "colorschememapping",
    "comment",
    "creatim",
    "datafield",
    "datastore",
    "doccomm",
    "fldinst",
    "filetbl",
    "footer",
    "footerf",
    "footerl",
    "footerr",
    "footnote",
    "ftnsep",
    "ftnsepc",
    "generator",
    "header",
    "headerf",
    "headerl",
    "headerr",
    "info",
    "keywords",
    "latentstyles",
    "listoverridetable",
    "listtable",
    "nonshppict",
    "objdata",
    "object",
    "operator",
    "pict",
    "pn",
    "printim",
    "private",
    "revtbl",
    "revtim",
    "rsidtbl",
    "stylesheet",
    "themedata",
    "xmlnstbl",
};

constexpr std::string_view kUnderlineWords[] = {
    "ul", "uld", "uldash", "uldashd", "uldb", "ulhwave", "ulth", "ulw", "ulwave", "ulthd",
};

// \line gives '\n', a line break inside the paragraph; \tab gives a tab.
constexpr std::pair<std::string_view, char32_t> kTextWords[] = {
    {"tab", U'\t'},        {"line", U'\n'},     {"emdash", 0x2014},  {"endash", 0x2013},
    {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
    {"zwnj", 0x200C},
};

} // namespace

bool isSkippedDestination(std::string_view word) {
    return std::ranges::find(kSkippedDestinations, word) != std::end(kSkippedDestinations);
}

bool isUnderlineWord(std::string_view word) {
    return std::ranges::find(kUnderlineWords, word) != std::end(kUnderlineWords);
}

std::optional<char32_t> textWordCharacter(std::string_view word) {
    for (const auto& [name, c] : kTextWords)
        if (name == word)
            return c;
    return std::nullopt;
}

} // namespace quendra

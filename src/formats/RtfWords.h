#pragma once

#include <optional>
#include <string_view>

namespace quendra {

// Control words of rich text that the reader treats by name alone.

// Destinations whose contents are not shown (document information, style
// sheet, pictures, headers and footers, field instructions, ...).
bool isSkippedDestination(std::string_view word);

// Words that switch underlining on in one of its styles.
bool isUnderlineWord(std::string_view word);

// Words that stand for one character of the text: "\tab" a tab, "\line" a
// line break ('\n'), typographic quotes and dashes.
std::optional<char32_t> textWordCharacter(std::string_view word);

} // namespace quendra

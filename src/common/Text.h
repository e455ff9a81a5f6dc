#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

// Strings of the system are 8-bit text in the Windows-1252 code page.

// Letter case folding of that code page: ASCII letters and the accented
// letters that have an upper/lower pair.
char upperCase1252(char c);
char lowerCase1252(char c);

// Whole-string comparison ignoring letter case (lookups by name and marker).
bool sameText(std::string_view a, std::string_view b);

// ASCII-only lower case, as used for command words in page addresses.
std::string asciiLower(std::string_view s);

// Decimal conversion as the system does it: optional sign, digits only, no
// blanks, 32-bit range. Throws Error "'%s' is not a valid integer value".
int32_t strToInt(std::string_view text);

} // namespace quendra

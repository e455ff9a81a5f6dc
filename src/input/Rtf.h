#pragma once

#include "app/RichText.h"

#include <string>
#include <string_view>

namespace quendra {

// Reads a readme file the way the readme viewer loads one: as rich text when
// it starts with "{\rtf", otherwise as plain Windows-1252 text.
RichText readReadmeText(std::string_view bytes);

// Rich text: groups, control words and symbols, paragraphs and line breaks,
// bold, italic, underline, size, colour and face; destinations that hold no
// text to show are skipped. Malformed input is read as far as it makes sense;
// nesting deeper than the reader keeps track of is skipped, never followed.
RichText parseRtf(std::string_view bytes);

// Plain text: one paragraph per line (CR, LF or CR LF ends a line).
RichText parsePlainText(std::string_view bytes);

// Appends a Unicode character as UTF-8 (U+FFFD for a value that is none).
void appendUtf8(std::string& out, char32_t c);

} // namespace quendra

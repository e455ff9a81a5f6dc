#pragma once

#include "formats/RichText.h"

#include <string>
#include <string_view>

namespace quendra {

// Reads a readme file the way the readme viewer loads one: as rich text when
// it starts with "{\rtf", otherwise as plain text.
RichText readReadmeText(std::string_view bytes);

// Rich text: groups, control words and symbols, paragraphs and line breaks,
// paragraph alignment, indents, spacing and tab stops, bold, italic,
// underline, size, colour and face; text in the code page of its font's
// character set, else of the document. Table rows become one paragraph with
// their cells a tab apart; hidden text and destinations that hold no text to
// show are left out, but a field's result is shown. Malformed input is read as
// far as it makes sense; nesting deeper than the reader keeps track of is
// skipped, never followed.
RichText parseRtf(std::string_view bytes);

// Plain text: one paragraph per line (CR, LF or CR LF ends a line). The text
// is UTF-8 when it is valid UTF-8 beyond ASCII, DOS code page 437 when it
// draws lines with that code page's box pieces, and Windows-1252 otherwise.
RichText parsePlainText(std::string_view bytes);

} // namespace quendra

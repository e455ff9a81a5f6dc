#pragma once

#include "formats/RichText.h"

class QTextDocument;

namespace quendra {

// Fills `document` with the readme text: a block per paragraph, a fragment
// per run. Sizes convert at 96 pixels per inch like every font of the
// program, times `scale` for an enlarged window; runs without their own
// size, face or colour take the viewer's (the text's default size, the
// form's face, black).
void setReadmeDocument(QTextDocument& document, const RichText& text, int scale = 1);

// The same for paper: fonts keep the readme's own point sizes and paragraphs
// their indents on a printer of `dotsPerInch`, and long words break at the
// line's end.
void setPrintedReadmeDocument(QTextDocument& document, const RichText& text, int dotsPerInch);

} // namespace quendra

#pragma once

#include "tools/demo_disc/Catalog.h"

#include <string>

namespace quendra::demodisc {

// A title's readme as a rich text document: heading, the story of the game,
// its controls, requirements, installing and support, in the fonts, colours
// and escapes a word processor of 1998 would have written.
std::string readmeRtf(const DemoTitle& title, const Catalog& catalog);

} // namespace quendra::demodisc

#pragma once

#include "tools/demo_disc/Catalog.h"

#include <string>
#include <vector>

namespace quendra::demodisc {

struct DiscPage {
    std::string path; // relative to the disc root, with "/"
    std::string html;
};

// The disc's HTML pages: the start page, the mascot's page and the news page
// directly in engine/ (their links carry the command words claunch_ and
// command_, which the program finds only in pages of that folder), and the
// support pages in engine/support/.
std::vector<DiscPage> discPages(const Catalog& catalog);

} // namespace quendra::demodisc

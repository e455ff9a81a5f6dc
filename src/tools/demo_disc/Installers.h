#pragma once

#include "tools/demo_disc/Catalog.h"

#include <string>
#include <vector>

namespace quendra::demodisc {

// A program on the disc. Every one is a small #!/bin/sh script (mode 0755,
// whatever its Windows-looking name) that appends its marker line to
// installed.txt in $QUENDRA_MARKER_DIR, or in the current folder when that is
// unset, so a test can see that it ran.
struct DiscScript {
    std::string path; // relative to the disc root, with "/"
    std::string marker;
    std::string text;
};

// The title installers that are scripts, the utility and add-on programs,
// the Exes/ programs of the banners, menus and pages, and
// Databases/Databases.exe.
std::vector<DiscScript> discScripts(const Catalog& catalog);

// A period program on the disc (see DemoPrograms), written as it is, without
// an execute bit, as a CD carries it.
struct DiscBinary {
    std::string path; // relative to the disc root, with "/"
    std::string bytes;
};

// The title installers that are DOS or Windows programs.
std::vector<DiscBinary> discBinaries(const Catalog& catalog);

// engine/README.txt: what the demo disc is (DOS text, CR LF line ends).
std::string discReadmeText(const Catalog& catalog);

// A path as the disc data spells it ("COURIER\SETUP.EXE") as a path below
// the disc root ("COURIER/SETUP.EXE").
std::string discRelativePath(const std::string& spelled);

} // namespace quendra::demodisc

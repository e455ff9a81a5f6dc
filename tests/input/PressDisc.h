#pragma once

#include "support/TestDisc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quendra::test {

// A test disc with every kind of menu: title 2 has a patch under "Exes/",
// title 3 is left out of the Demos menu, the Utilities' program lines look
// like block markers, twelve add-ons, and support and mascot entries of each
// kind of target. The readme of title 1 is rich text, of title 3 plain text;
// title 2 has none.
inline std::vector<std::string> pressDiscLines() {
    std::vector<std::string> lines = TestDisc::discDataLines(4);
    auto block = std::find(lines.begin(), lines.end(), "*BEGIN2");
    block[7] = "patch2.exe";
    block = std::find(lines.begin(), lines.end(), "*BEGIN3");
    block[5] = "no";
    for (const char* line : {"*BEGINUTILITIES", "Zip tool", "abc.exe", "Viewer", "tool_12",
                             "Patcher", "setup_99", "Last", "x", "*ENDUTILITIES"})
        lines.push_back(line);
    lines.push_back("*BEGINADDONS");
    for (int i = 0; i < 12; ++i) {
        lines.push_back("Addon " + std::to_string(i));
        lines.push_back("addons\\a" + std::to_string(i) + ".exe");
    }
    lines.push_back("*ENDADDONS");
    for (const char* line : {"*SUPPORT1", "Help page",  "engine\\help.html",
                             "*SUPPORT2", "Web site",   "http://example.invalid/",
                             "*SUPPORT4", "Run tool",   "*Xtools\\run.exe",
                             "*SUPPORT5", "Play",       "showgame",
                             "*SUPPORT6", "Short",      "*Xab",
                             "*SUPPORT7", "Empty",      "",
                             "*SAFFRON2", "Tapir page", "engine\\tapir.html"})
        lines.push_back(line);
    return lines;
}

inline void writePressDisc(TestDisc& disc) {
    disc.writeDiscData(pressDiscLines());
    disc.writeFile("README1.RTF", "{\\rtf1 {\\b Star} Courier\\par Second}");
    disc.writeFile("readme3.rtf", "Plain readme\r\nline two");
}

} // namespace quendra::test

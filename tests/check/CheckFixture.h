#pragma once

#include "support/TestDisc.h"

#include <string>
#include <vector>

namespace quendra::test {

// A disc that checks clean: the test disc's pictures, disc data for three
// slots with every menu section and banner entries, and every file the disc
// data names (some in other letter case than spelled). Line numbers of the
// disc data are 1-based, as the check reports them.
class CheckFixture {
  public:
    CheckFixture() {
        for (const char* file :
             {"COURIER/SETUP.EXE", "leviathn/setup.exe", "readmes/courier.rtf",
              "readmes/Leviathn.rtf", "utils/disktool.exe", "utils/zip.exe", "utils/banner.exe",
              "ADDONS/MAPS.EXE", "engine/help.html", "utils/drivers.exe"})
            disc.writeFile(file, "x");
        disc.writeFile("engine/images/banners/banner1.gif", tinyGif());
        disc.writeFile("engine/images/banners/freeissue_adbar.gif", tinyGif());
        writeLines();
    }

    TestDisc disc{3};
    std::vector<std::string> lines = {
        "*Spritecount", "3", "*techsupport", "Tech support:", "*systemrequirements",
        "System requirements:",
        // 7: the feature block
        "*BEGIN0", "Feature Title", "no", "Feature one", "Feature two", "Feature three", "*END0",
        // 14: block 1
        "*BEGIN1", "Star Courier", "Deliver parcels", "across a", "galaxy.", "COURIER\\SETUP.EXE",
        "Star Courier", "no", "READMES\\COURIER.RTF", "courier@example.com", "Windows 95",
        "Pentium 166", "32MB RAM", "*END1",
        // 28: block 2
        "*BEGIN2", "Brass Leviathan", "Command a", "steam-driven", "submarine.",
        "LEVIATHN\\SETUP.EXE", "Brass", "Leviathan", "READMES\\LEVIATHN.RTF", "0808 157 0137",
        "Windows 95", "Pentium 133", "16MB RAM", "*END2",
        // 42: utilities, with a separator pair
        "*BEGINUTILITIES", "Disk Tool", "UTILS\\DISKTOOL.EXE", "****", "", "Zip Tool",
        "UTILS\\ZIP.EXE", "*ENDUTILITIES",
        // 50: add-ons
        "*BeginAddOns", "Extra Maps", "ADDONS\\MAPS.EXE", "*endaddons",
        // 54: support and mascot entries: a page, a program, an address, a no-op
        "*SUPPORT1", "Help pages", "engine\\help.html", "*SUPPORT2", "Drivers",
        "*XUTILS\\DRIVERS.EXE", "*SUPPORT3", "On the Web", "http://www.example.com/", "*SAFFRON1",
        "Game of the month", "showgame",
        // 66: banners
        "*BANNER1", "UTILS\\BANNER.EXE", "*BANNER2", "https://www.example.com/banner"};

    void setLine(size_t line, const std::string& text) { lines.at(line - 1) = text; }
    void eraseLine(size_t line) { lines.erase(lines.begin() + long(line) - 1); }
    void insertAfter(size_t line, const std::vector<std::string>& added) {
        lines.insert(lines.begin() + long(line), added.begin(), added.end());
    }
    void writeLines() { disc.writeDiscData(lines); }

    // The smallest GIF picture: one white pixel.
    static std::string tinyGif() {
        static const unsigned char bytes[] = {
            'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,   0,
            0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1,    0,    0x3B};
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
};

} // namespace quendra::test

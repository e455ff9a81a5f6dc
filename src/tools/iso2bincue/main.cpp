// iso2bincue IMAGE.iso OUT.bin OUT.cue: writes an ISO 9660 image as one
// MODE1/2352 data track of raw sectors and the cue sheet naming it, as a CD
// ripper would.

#include "RawSector.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace fs = std::filesystem;
using namespace quendra::rawsector;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: iso2bincue IMAGE.iso OUT.bin OUT.cue\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "iso2bincue: cannot open " << argv[1] << "\n";
        return 1;
    }
    std::ofstream bin(argv[2], std::ios::binary | std::ios::trunc);
    std::array<uint8_t, kUserBytes> user{};
    uint32_t lba = 0;
    while (in.read(reinterpret_cast<char*>(user.data()), kUserBytes) || in.gcount() > 0) {
        // A last partial sector is padded with zeros, as a burner would.
        std::fill(user.begin() + in.gcount(), user.end(), uint8_t(0));
        const auto sector = mode1Sector(lba++, user);
        bin.write(reinterpret_cast<const char*>(sector.data()), sector.size());
    }
    std::ofstream cue(argv[3], std::ios::trunc);
    cue << "FILE \"" << fs::path(argv[2]).filename().string() << "\" BINARY\n"
        << "  TRACK 01 MODE1/2352\n"
        << "    INDEX 01 00:00:00\n";
    bin.close();
    cue.close();
    if (!bin || !cue) {
        std::cerr << "iso2bincue: cannot write " << argv[2] << " or " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

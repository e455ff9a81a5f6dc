// iso2bincue [--mode2] [--pregap SECTORS] [--audio TRACKS] IMAGE.iso OUT.bin OUT.cue
// writes an ISO 9660 image as a data track of raw sectors and the cue sheet
// naming it, as a CD ripper would:
//   --mode2    CD-ROM XA mode 2 form 1 sectors (MODE2/2352) instead of mode 1
//   --pregap   that many sectors (at most 150) of pregap stored before the
//              data, the sheet giving INDEX 00 and INDEX 01
//   --audio    that many audio tracks after it, each in a file of its own
//              beside OUT.bin named "<OUT.cue's name> (Track N).bin", with
//              two seconds of stored pregap and two seconds of a tone.

#include "RawSector.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quendra::rawsector;

namespace {

struct Options {
    bool mode2 = false;
    int pregap = 0;
    int audioTracks = 0;
    std::vector<std::string> files;
};

constexpr int kFramesPerSecond = 75;
constexpr int kAudioPregap = 2 * kFramesPerSecond;
constexpr int kAudioSectors = 2 * kFramesPerSecond;
constexpr int kSamplesPerSector = 588;

std::string msf(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", frames / (60 * kFramesPerSecond),
                  (frames / kFramesPerSecond) % 60, frames % kFramesPerSecond);
    return text;
}

std::string trackNumber(int track) {
    return (track < 10 ? "0" : "") + std::to_string(track);
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto count = [&](int& into, int most) {
            if (i + 1 >= argc)
                return false;
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > most)
                return false;
            into = int(value);
            return true;
        };
        if (arg == "--mode2") {
            options.mode2 = true;
        } else if (arg == "--pregap") {
            if (!count(options.pregap, int(kLeadInSectors)))
                return false;
        } else if (arg == "--audio") {
            if (!count(options.audioTracks, 98))
                return false;
        } else {
            options.files.push_back(arg);
        }
    }
    return options.files.size() == 3;
}

void writeSector(std::ofstream& bin, const std::array<uint8_t, kRawBytes>& sector) {
    bin.write(reinterpret_cast<const char*>(sector.data()), std::streamsize(sector.size()));
}

// Stereo 16-bit samples: silence, then a tone whose pitch tells the tracks
// apart.
void writeAudioTrack(std::ofstream& bin, int track) {
    const std::array<uint8_t, kRawBytes> silence{};
    for (int i = 0; i < kAudioPregap; ++i)
        writeSector(bin, silence);
    const double step = 2 * M_PI * 220.0 * track / 44100.0;
    long sample = 0;
    for (int i = 0; i < kAudioSectors; ++i) {
        std::array<uint8_t, kRawBytes> sector{};
        for (int s = 0; s < kSamplesPerSector; ++s, ++sample) {
            const auto value = int16_t(8000 * std::sin(step * double(sample)));
            for (int channel = 0; channel < 2; ++channel) {
                sector[size_t(4 * s + 2 * channel)] = uint8_t(value);
                sector[size_t(4 * s + 2 * channel + 1)] = uint8_t(uint16_t(value) >> 8);
            }
        }
        writeSector(bin, sector);
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: iso2bincue [--mode2] [--pregap SECTORS] [--audio TRACKS] "
                     "IMAGE.iso OUT.bin OUT.cue\n";
        return 2;
    }
    const fs::path image = options.files[0];
    const fs::path binPath = options.files[1];
    const fs::path cuePath = options.files[2];
    std::ifstream in(image, std::ios::binary);
    if (!in) {
        std::cerr << "iso2bincue: cannot open " << image.string() << "\n";
        return 1;
    }
    auto sectorOf = options.mode2 ? mode2Form1Sector : mode1Sector;
    std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
    std::array<uint8_t, kUserBytes> user{};
    for (int lba = -options.pregap; lba < 0; ++lba)
        writeSector(bin, sectorOf(lba, user));
    int32_t lba = 0;
    while (in.read(reinterpret_cast<char*>(user.data()), kUserBytes) || in.gcount() > 0) {
        // A last partial sector is padded with zeros, as a burner would.
        std::fill(user.begin() + in.gcount(), user.end(), uint8_t(0));
        writeSector(bin, sectorOf(lba++, user));
    }
    bin.close();
    bool written = bool(bin);

    std::ofstream cue(cuePath, std::ios::trunc);
    cue << "FILE \"" << binPath.filename().string() << "\" BINARY\n"
        << "  TRACK 01 " << (options.mode2 ? "MODE2/2352" : "MODE1/2352") << "\n";
    if (options.pregap > 0)
        cue << "    INDEX 00 00:00:00\n";
    cue << "    INDEX 01 " << msf(options.pregap) << "\n";
    for (int track = 2; track <= options.audioTracks + 1; ++track) {
        const std::string name =
            cuePath.stem().string() + " (Track " + std::to_string(track) + ").bin";
        std::ofstream audio(binPath.parent_path() / name, std::ios::binary | std::ios::trunc);
        writeAudioTrack(audio, track);
        audio.close();
        written = written && bool(audio);
        cue << "FILE \"" << name << "\" BINARY\n"
            << "  TRACK " << trackNumber(track) << " AUDIO\n"
            << "    INDEX 00 00:00:00\n"
            << "    INDEX 01 " << msf(kAudioPregap) << "\n";
    }
    cue.close();
    if (!written || !cue) {
        std::cerr << "iso2bincue: cannot write " << binPath.string() << " or " << cuePath.string()
                  << "\n";
        return 1;
    }
    return 0;
}

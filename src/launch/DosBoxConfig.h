#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quendra {

// What DOSBox mounts as the CD-ROM drive D:: a disc image it reads itself (an
// ISO file, or the .cue of a BIN/CUE, which also serves the audio tracks), or
// a folder holding the disc's files under the disc's volume label.
struct DosBoxDisc {
    std::filesystem::path source;
    bool image = false;
    std::string label;
};

// One DOS program (or batch file) of the disc started in a DOSBox of its own.
struct DosBoxLaunch {
    // The folder drive C: stands for.
    std::filesystem::path driveC;
    DosBoxDisc disc;
    // The program's path on D: without the drive ("COURIER\\INSTALL.EXE").
    std::string program;
    std::vector<std::string> arguments;
};

// The configuration file given to `dosbox -conf`: its [autoexec] mounts C:
// and the disc as D:, starts the program from the disc's root, and ends
// DOSBox when the program ends. Throws Error when a path or an argument
// cannot be written on a DOS command line (a quote, a line break).
std::string dosBoxConfig(const DosBoxLaunch& launch);

// The volume label DOSBox can give a folder mounted as a CD-ROM: at most 11
// characters, letters, digits and '_' (others become '_').
std::string dosBoxLabel(std::string_view label);

} // namespace quendra

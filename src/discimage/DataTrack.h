#pragma once

#include "discimage/CdLayout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quendra {

// How a track's sectors are stored: bytes per sector (the stride from one to
// the next), where in each the 2048 bytes of user data start (after the sync
// pattern and header of a raw sector, and the subheader of a CD-ROM XA form 1
// one), and how many of its last bytes are subchannel.
struct SectorLayout {
    uint32_t sectorBytes = iso::kSectorBytes;
    uint32_t payloadOffset = 0;
    uint32_t subchannelBytes = 0;
};

// The layout of the same sectors with their subchannel stored after each.
constexpr SectorLayout withSubchannel(SectorLayout layout) {
    return {layout.sectorBytes + cd::kSubchannelBytes, layout.payloadOffset, cd::kSubchannelBytes};
}

// Where a CD image's data track lies, as its sheet (a cue sheet or a TOC
// file) places it.
struct DataTrackPlace {
    // The file holding the track, as the sheet names it.
    std::string file;
    // The byte of that file where the track's first sector (INDEX 01) starts.
    uint64_t offset = 0;
    SectorLayout layout;
    // How many sectors the track has when the sheet ends it before its file
    // ends; else it runs to the end of the file.
    std::optional<uint64_t> sectors;
    // The disc address (the sector number its file system counts from) of
    // the track's first sector, as the tracks before it on the sheet add up:
    // 0 for a disc's first track, or when the sheet cannot tell.
    uint64_t address = 0;
    // Whether it is the disc's first track.
    bool first = true;
    // For a data track after others in its session: its address were it the
    // first of a session the sheet does not mark, as an enhanced CD's is
    // when its sheet has lost its "REM SESSION" lines.
    std::optional<uint64_t> unmarkedSessionAddress;
};

// The length in bytes of a file a sheet names, or nothing when it is
// missing.
using FileBytes = std::function<std::optional<uint64_t>(const std::string& name)>;

} // namespace quendra

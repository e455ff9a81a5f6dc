#pragma once

#include "common/DiscFileAccess.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quendra {

class DiscImage;

// A track of a disc as a BIN/CUE of it is written: audio (2352 bytes of
// little-endian samples a frame), mode 1 data (its 2048 bytes of user data)
// or CD-ROM XA mode 2 data (the raw 2352-byte sector).
struct WholeDiscTrack {
    enum class Kind { Audio, Mode1, Mode2 };
    Kind kind = Kind::Audio;
    // Frames before the track's INDEX 01, and from it on.
    uint64_t pregap = 0;
    uint64_t frames = 0;
};

// Where a whole disc's tracks are read from.
class WholeDiscSource {
  public:
    virtual ~WholeDiscSource() = default;
    virtual const std::vector<WholeDiscTrack>& tracks() const = 0;
    // Frame `frame` of track `track`, counted from its pregap's first, in
    // the track kind's bytes; false when it cannot be read.
    virtual bool readFrame(size_t track, uint64_t frame, char* out) const = 0;
    // The disc address of the first data track's INDEX 01, which its file
    // system was mastered for (0 when it begins the disc).
    virtual uint64_t dataAddress() const = 0;
};

// The bytes a frame of a track kind takes in its .bin.
uint32_t wholeDiscFrameBytes(WholeDiscTrack::Kind kind);

// The files of a BIN/CUE of the whole disc for a runner that takes the first
// track for the data and reads the file system from its sector 16 (as
// DOSBox does): the data track first, as MODE1/2048 or MODE2/2352, then the
// audio tracks as 2352-byte AUDIO, each with its pregap (INDEX 00), a .bin
// per track. A data track that followed audio (an enhanced CD's) holds its
// file system's first sectors at its start and every sector again at the
// disc address it was mastered for, so the file system's addresses still
// reach its folders and files; the audio tracks follow it, numbered from 2.
struct WholeDiscFile {
    std::string name;
    // The track of the source it holds.
    size_t track = 0;
    // Frames of the track, or their place (`rebased`) as told above.
    uint64_t frames = 0;
    bool rebased = false;
};
struct WholeDiscCuePlan {
    std::string cueSheet;
    std::vector<WholeDiscFile> files;
};
// Throws Error when the disc has no data track.
WholeDiscCuePlan planWholeDiscCue(const WholeDiscSource& source, const std::string& name);

// The plan's files as a disc of their own, in its root: the .bin files and
// the cue sheet `name`.cue; each file's bytes are read from the source when
// it is read. A copy of it is the BIN/CUE (see LaunchCopy.h).
class WholeDiscCueFiles : public DiscFileAccess {
  public:
    WholeDiscCueFiles(std::unique_ptr<WholeDiscSource> source, const std::string& name,
                      std::string description);

    std::optional<DiscEntry> find(std::string_view spelled) const override;
    std::string readFile(std::string_view spelled) const override;
    std::vector<DiscEntry> listFolder(std::string_view spelled) const override;
    std::optional<std::filesystem::path> localFolder() const override { return std::nullopt; }
    std::string description() const override { return description_; }

    // The cue sheet's name, and all the files' bytes together.
    const std::string& cueName() const { return cueName_; }
    uint64_t totalBytes() const;

  private:
    std::string bytesOf(const WholeDiscFile& file) const;

    std::unique_ptr<WholeDiscSource> source_;
    WholeDiscCuePlan plan_;
    std::string cueName_;
    std::string description_;
    std::vector<DiscEntry> entries_;
};

// Whether the image is of a kind whose tracks this reads (a CHD).
bool writesWholeDiscCue(const DiscImage& image);

// The tracks of an opened image of such a kind, else nothing.
std::unique_ptr<WholeDiscSource> wholeDiscOf(const DiscImage& image);

// A CHD's tracks (see ChdTracks.h): audio samples turned little-endian,
// mode 2 sectors kept whole or given back their sync and header. Throws
// Error "<chd> is not a disc image: ..." as ImageSource would.
std::unique_ptr<WholeDiscSource> chdWholeDisc(const std::filesystem::path& chd,
                                              uint64_t dataAddress);

} // namespace quendra

#include "discimage/WholeDiscCue.h"

#include "common/Error.h"
#include "common/Text.h"
#include "discimage/CdSectorEcc.h"
#include "discimage/ChdFile.h"
#include "discimage/ChdFormat.h"
#include "discimage/ChdTracks.h"
#include "discimage/DiscImage.h"
#include "discimage/ImageKinds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace quendra {

namespace {

std::string timeText(uint64_t frames) {
    const cd::Msf time = cd::msfOf(frames);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.minutes, time.seconds, time.frames);
    return text;
}

uint8_t bcd(uint64_t value) {
    return uint8_t(value / 10 << 4 | value % 10);
}

const char* modeText(WholeDiscTrack::Kind kind) {
    switch (kind) {
    case WholeDiscTrack::Kind::Audio:
        return "AUDIO";
    case WholeDiscTrack::Kind::Mode1:
        return "MODE1/2048";
    case WholeDiscTrack::Kind::Mode2:
        return "MODE2/2352";
    }
    return "";
}

// A CHD's tracks, read frame by frame through its hunk cache.
class ChdWholeDisc : public WholeDiscSource {
  public:
    ChdWholeDisc(std::unique_ptr<ChdFile> chd, std::vector<ChdTrack> tracks, uint64_t dataAddress)
        : chd_(std::move(chd)), chdTracks_(std::move(tracks)), dataAddress_(dataAddress) {
        for (const ChdTrack& track : chdTracks_) {
            WholeDiscTrack out;
            if (track.audio())
                out.kind = WholeDiscTrack::Kind::Audio;
            else if (track.type == "MODE1" || track.type == "MODE1_RAW" ||
                     track.type == "MODE2_FORM1")
                out.kind = WholeDiscTrack::Kind::Mode1;
            else if (track.type == "MODE2" || track.type == "MODE2_FORM_MIX" ||
                     track.type == "MODE2_RAW")
                out.kind = WholeDiscTrack::Kind::Mode2;
            else
                throw Error("track " + std::to_string(track.number) + " holds " + track.type +
                            " sectors, which a BIN/CUE for DOSBox cannot carry");
            out.pregap = track.pregap;
            out.frames = track.indexFrames();
            tracks_.push_back(out);
        }
    }

    const std::vector<WholeDiscTrack>& tracks() const override { return tracks_; }
    uint64_t dataAddress() const override { return dataAddress_; }

    bool readFrame(size_t index, uint64_t frame, char* out) const override {
        const ChdTrack& track = chdTracks_[index];
        const WholeDiscTrack::Kind kind = tracks_[index].kind;
        const uint32_t bytes = wholeDiscFrameBytes(kind);
        // A pregap the CHD does not hold is silence, or empty sectors.
        if (!track.pregapStored && frame < track.pregap) {
            std::memset(out, 0, bytes);
            return true;
        }
        const uint64_t stored = track.pregapStored ? frame : frame - track.pregap;
        if (stored >= track.frames)
            return false;
        std::string whole(chd::kFrameBytes, '\0');
        if (!chd_->read((track.chdFrame + stored) * chd::kFrameBytes, whole.data(), whole.size()))
            return false;
        switch (kind) {
        case WholeDiscTrack::Kind::Audio:
            // A CHD keeps CD audio samples big-endian.
            for (uint32_t i = 0; i + 1 < bytes; i += 2) {
                out[i] = whole[i + 1];
                out[i + 1] = whole[i];
            }
            return true;
        case WholeDiscTrack::Kind::Mode1:
            std::memcpy(out, whole.data() + (track.type == "MODE1_RAW" ? cd::kRawHeaderBytes : 0),
                        iso::kSectorBytes);
            return true;
        case WholeDiscTrack::Kind::Mode2:
            if (track.dataBytes == chd::kSectorBytes) {
                std::memcpy(out, whole.data(), bytes);
                return true;
            }
            // 2336 bytes: the sync and header go back in front.
            {
                const uint64_t sector = track.address + frame - std::min(frame, track.pregap) -
                                        (track.pregap - std::min(frame, track.pregap));
                const cd::Msf time = cd::msfOf(sector + cd::kPregapSectors);
                std::memcpy(out, kCdSyncPattern, sizeof kCdSyncPattern);
                out[12] = char(bcd(time.minutes));
                out[13] = char(bcd(time.seconds));
                out[14] = char(bcd(time.frames));
                out[15] = 2;
                std::memcpy(out + cd::kRawHeaderBytes, whole.data(), track.dataBytes);
            }
            return true;
        }
        return false;
    }

  private:
    std::unique_ptr<ChdFile> chd_;
    std::vector<ChdTrack> chdTracks_;
    std::vector<WholeDiscTrack> tracks_;
    uint64_t dataAddress_;
};

} // namespace

uint32_t wholeDiscFrameBytes(WholeDiscTrack::Kind kind) {
    return kind == WholeDiscTrack::Kind::Mode1 ? iso::kSectorBytes : cd::kRawSectorBytes;
}

WholeDiscCuePlan planWholeDiscCue(const WholeDiscSource& source, const std::string& name) {
    const auto& tracks = source.tracks();
    const auto data = std::find_if(tracks.begin(), tracks.end(), [](const WholeDiscTrack& t) {
        return t.kind != WholeDiscTrack::Kind::Audio;
    });
    if (data == tracks.end())
        throw Error("the disc has no data track");
    const size_t dataIndex = size_t(data - tracks.begin());
    WholeDiscCuePlan plan;
    const auto add = [&](size_t track, uint64_t frames, bool rebased, uint64_t pregap) {
        const unsigned number = unsigned(plan.files.size() + 1);
        char numberText[8];
        std::snprintf(numberText, sizeof numberText, "%02u", number);
        const std::string file = name + " (Track " + numberText + ").bin";
        plan.files.push_back({file, track, frames, rebased});
        plan.cueSheet += "FILE \"" + file + "\" BINARY\r\n  TRACK " + numberText + " " +
                         modeText(tracks[track].kind) + "\r\n";
        if (pregap > 0)
            plan.cueSheet += "    INDEX 00 00:00:00\r\n";
        plan.cueSheet += "    INDEX 01 " + timeText(pregap) + "\r\n";
    };
    // The data track starts at its INDEX 01, where the runner looks for its
    // sector 16.
    const bool rebased = dataIndex > 0 && source.dataAddress() > 0;
    add(dataIndex, rebased ? source.dataAddress() + data->frames : data->frames, rebased, 0);
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].kind == WholeDiscTrack::Kind::Audio)
            add(i, tracks[i].pregap + tracks[i].frames, false, tracks[i].pregap);
    return plan;
}

WholeDiscCueFiles::WholeDiscCueFiles(std::unique_ptr<WholeDiscSource> source,
                                     const std::string& name, std::string description)
    : source_(std::move(source)), plan_(planWholeDiscCue(*source_, name)), cueName_(name + ".cue"),
      description_(std::move(description)) {
    for (const WholeDiscFile& file : plan_.files)
        entries_.push_back({file.name, file.name, false,
                            file.frames * wholeDiscFrameBytes(source_->tracks()[file.track].kind)});
    entries_.push_back({cueName_, cueName_, false, plan_.cueSheet.size()});
    std::sort(entries_.begin(), entries_.end(),
              [](const DiscEntry& a, const DiscEntry& b) { return a.name < b.name; });
}

uint64_t WholeDiscCueFiles::totalBytes() const {
    uint64_t total = 0;
    for (const DiscEntry& entry : entries_)
        total += entry.size;
    return total;
}

std::optional<DiscEntry> WholeDiscCueFiles::find(std::string_view spelled) const {
    while (!spelled.empty() && (spelled.front() == '/' || spelled.front() == '\\'))
        spelled.remove_prefix(1);
    if (spelled.empty())
        return DiscEntry{"", "", true, 0};
    for (const DiscEntry& entry : entries_)
        if (sameText(entry.name, spelled))
            return entry;
    return std::nullopt;
}

std::vector<DiscEntry> WholeDiscCueFiles::listFolder(std::string_view spelled) const {
    const auto entry = find(spelled);
    if (!entry || !entry->folder)
        throw Error(messages::cannotOpenFile(spelled));
    return entries_;
}

std::string WholeDiscCueFiles::readFile(std::string_view spelled) const {
    const auto entry = find(spelled);
    if (!entry || entry->folder)
        throw Error(messages::cannotOpenFile(spelled));
    if (entry->name == cueName_)
        return plan_.cueSheet;
    for (const WholeDiscFile& file : plan_.files)
        if (file.name == entry->name)
            return bytesOf(file);
    throw Error(messages::cannotOpenFile(spelled));
}

std::string WholeDiscCueFiles::bytesOf(const WholeDiscFile& file) const {
    const WholeDiscTrack& track = source_->tracks()[file.track];
    const uint32_t bytes = wholeDiscFrameBytes(track.kind);
    const uint64_t address = source_->dataAddress();
    std::string out(file.frames * bytes, '\0');
    for (uint64_t k = 0; k < file.frames; ++k) {
        // A data track starts at its INDEX 01, after any pregap it has.
        uint64_t from = k;
        bool read = true;
        if (track.kind != WholeDiscTrack::Kind::Audio) {
            from = track.pregap + (file.rebased && k >= address ? k - address : k);
            read = !file.rebased || k >= address || k < track.frames;
        }
        if (read && !source_->readFrame(file.track, from, out.data() + k * bytes))
            throw Error(messages::cannotOpenFile(file.name));
    }
    return out;
}

bool writesWholeDiscCue(const DiscImage& image) {
    return imageReaderFor(image.imagePath()) == ImageReader::Chd;
}

std::unique_ptr<WholeDiscSource> wholeDiscOf(const DiscImage& image) {
    if (!writesWholeDiscCue(image))
        return nullptr;
    return chdWholeDisc(image.imagePath(), image.dataTrackAddress());
}

std::unique_ptr<WholeDiscSource> chdWholeDisc(const fs::path& chd, uint64_t dataAddress) {
    try {
        auto file = fileImageBytes(chd);
        if (!file)
            throw Error("it cannot be read");
        auto opened = ChdFile::open(std::move(file));
        auto tracks = chdTracks(*opened);
        return std::make_unique<ChdWholeDisc>(std::move(opened), std::move(tracks), dataAddress);
    } catch (const Error& e) {
        throw Error(chd.string() + " is not a disc image: " + e.message());
    }
}

} // namespace quendra

#pragma once

#include "formats/Wave.h"
#include "sound/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

class TDXWaveList;

// One named sound of a wave list. Once initialised on a mixer it holds a
// template buffer (used when looping) and a list of playback buffers, each a
// mixer voice, so that plays overlap instead of cutting each other off.
class TWaveCollectionItem {
  public:
    ~TWaveCollectionItem();
    TWaveCollectionItem(const TWaveCollectionItem&) = delete;
    TWaveCollectionItem& operator=(const TWaveCollectionItem&) = delete;

    const std::string& Name() const { return name_; }
    void setName(std::string_view name);

    bool Looped = false;
    int32_t MaxPlayingCount = 0; // 0 = unlimited

    // The RIFF WAVE image. Assigning reads it at once (Error "Wave is
    // invalid" leaves the item unchanged); empty bytes mean no sound, and the
    // item stays uninitialised.
    const std::string& Wave() const { return wave_; }
    void setWave(std::string bytes);

    bool Initialized() const { return mixer_ != nullptr; }

    // Starts the sound from its beginning. Does nothing while uninitialised.
    // With `wait` it returns only when that play has ended.
    void PlayWave(bool wait);

  private:
    friend class TDXWaveList;
    explicit TWaveCollectionItem(TDXWaveList& list) : list_(list) {}
    void initialize(Mixer& mixer);
    void finalize();

    TDXWaveList& list_;
    std::string name_;
    uint64_t nameStamp_ = 0;
    std::string wave_;
    std::shared_ptr<const PcmSound> sound_;
    Mixer* mixer_ = nullptr;
    Mixer::VoiceId template_ = 0;
    std::vector<Mixer::VoiceId> buffers_;
};

// The named sounds of a form. Items are initialised when the sound component
// starts on a usable device (Initialize); until then PlayWave is silent. The
// list must be finalised or destroyed before the mixer it was given.
class TDXWaveList {
  public:
    TDXWaveList() = default;
    TDXWaveList(const TDXWaveList&) = delete;
    TDXWaveList& operator=(const TDXWaveList&) = delete;

    // A new item with no name and no sound, at the end of the list.
    TWaveCollectionItem& Add();
    int Count() const { return int(items_.size()); }
    // Error "List index out of bounds (%d)" outside 0 .. Count - 1.
    TWaveCollectionItem& Items(int index);

    // The item bearing the name, letter case ignored, whose name was assigned
    // last. Error "Wave '%s' not found" when none does.
    TWaveCollectionItem& FindWave(std::string_view name);

    // Every item with a sound gets its template buffer on the mixer; a sound
    // assigned later is initialised when assigned.
    void Initialize(Mixer& mixer);
    // Stops and releases every buffer; the items become uninitialised.
    void Finalize();

  private:
    friend class TWaveCollectionItem;

    std::vector<std::unique_ptr<TWaveCollectionItem>> items_;
    Mixer* mixer_ = nullptr;
    uint64_t nameStamps_ = 0;
};

} // namespace quendra

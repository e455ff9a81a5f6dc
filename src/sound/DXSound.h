#pragma once

#include "sound/AudioDevice.h"
#include "sound/Mixer.h"

namespace quendra {

class TDXWaveList;

// The sound component: the mixer and the device that plays it. Declare it
// before the wave lists it starts, so that they are destroyed first.
class TDXSound {
  public:
    // The format the form's sounds are recorded in, so they play unconverted.
    static constexpr uint32_t kRate = 22050;
    static constexpr uint16_t kChannels = 1;

    // `device` may be null: there is no sound output at all.
    explicit TDXSound(AudioDevice* device);
    ~TDXSound();
    TDXSound(const TDXSound&) = delete;
    TDXSound& operator=(const TDXSound&) = delete;

    // Opens the device and starts it pulling from the mixer, then initialises
    // the waves. Without a usable device nothing starts and the waves stay
    // uninitialised, silently: the program simply plays no sound.
    void Initialize(TDXWaveList& waves);
    bool Initialized() const { return initialized_; }

    Mixer& mixer() { return mixer_; }

  private:
    AudioDevice* device_;
    Mixer mixer_{kRate, kChannels};
    bool initialized_ = false;
};

} // namespace quendra

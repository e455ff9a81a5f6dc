#pragma once

#include "sound/AudioDevice.h"

#include <SDL.h>

#include <string>

namespace quendra {

// Sound output through SDL's audio subsystem: SDL calls back on its own
// thread for each block of samples and the mixer fills it. Where SDL has no
// working driver (the default one on a machine without a sound card) open()
// answers false and the program stays silent, after one line on stderr.
class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool open(uint32_t rate, uint16_t channels) override;
    void start(Mixer& mixer) override;
    void close() override;

  private:
    // Starts SDL's audio and opens the device; the error, empty on success.
    std::string openDevice(uint32_t rate, uint16_t channels);
    static void fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    uint16_t channels_ = 1;
    Mixer* mixer_ = nullptr;
};

} // namespace quendra

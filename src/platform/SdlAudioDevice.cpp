#include "platform/SdlAudioDevice.h"

#include "gfx/Mixer.h"

#include <cstring>
#include <iostream>

namespace quendra {

namespace {

// About 23 ms at 22050 Hz: short enough that a press and its sound coincide.
constexpr Uint16 kBlockFrames = 512;

} // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(uint32_t rate, uint16_t channels) {
    if (device_)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "quendra: no sound: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = int(rate);
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = kBlockFrames;
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // mixer always sees exactly the format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        std::cerr << "quendra: no sound: " << SDL_GetError() << "\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = channels;
    return true;
}

void SdlAudioDevice::start(Mixer& mixer) {
    if (!device_)
        return;
    SDL_LockAudioDevice(device_);
    mixer_ = &mixer;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::close() {
    if (!device_)
        return;
    // Returns only once the callback has finished for good.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    mixer_ = nullptr;
}

void SdlAudioDevice::fill(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    size_t frames = size_t(length) / (sizeof(int16_t) * device->channels_);
    if (device->mixer_)
        device->mixer_->mix(reinterpret_cast<int16_t*>(stream), frames);
    else
        std::memset(stream, 0, size_t(length));
}

} // namespace quendra

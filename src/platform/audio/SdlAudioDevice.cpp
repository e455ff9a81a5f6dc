#include "platform/audio/SdlAudioDevice.h"

#include "sound/Mixer.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace quendra {

namespace {

// About 23 ms at 22050 Hz: short enough that a press and its sound coincide.
constexpr Uint16 kBlockFrames = 512;

// Sends the process's stderr to /dev/null while it lives. The sound
// libraries under SDL (ALSA's "ALSA lib ..." lines) report every failed
// attempt there; the program says once, in its own words, that it has no
// sound.
class StderrSilenced {
  public:
    StderrSilenced() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~StderrSilenced() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

  private:
    int saved_ = -1;
};

} // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(uint32_t rate, uint16_t channels) {
    if (device_)
        return false;
    std::string error;
    {
        StderrSilenced quiet;
        error = openDevice(rate, channels);
    }
    if (!error.empty()) {
        std::cerr << "quendra: no sound: " << error << "\n";
        return false;
    }
    channels_ = channels;
    return true;
}

std::string SdlAudioDevice::openDevice(uint32_t rate, uint16_t channels) {
    // SDL is here for sound alone; Ctrl+C and the other stop signals belong
    // to the program, which ends through its own shutdown.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return SDL_GetError();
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
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    return {};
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

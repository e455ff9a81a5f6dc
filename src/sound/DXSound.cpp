/*
 * Binds an optional audio device to the mixer. The device is opened and started only on the first
 * successful Initialize; later calls just initialise further wave lists on the same mixer.
 */
#include "sound/DXSound.h"

#include "sound/WaveList.h"

namespace quendra {

TDXSound::TDXSound(AudioDevice* device) : device_(device) {}

TDXSound::~TDXSound() {
    if (initialized_)
        device_->close();
}

void TDXSound::Initialize(TDXWaveList& waves) {
    if (!initialized_) {
        if (!device_ || !device_->open(kRate, kChannels))
            return;
        device_->start(mixer_);
        initialized_ = true;
    }
    waves.Initialize(mixer_);
}

} // namespace quendra

#include "sound/BuiltinSounds.h"

#include "formats/Wave.h"
#include "sound/WaveList.h"

#include <cmath>
#include <numbers>

namespace quendra {

namespace {

struct Burst {
    size_t samples;
    double toneHz;
    double decayPerSecond; // exponential fade of the whole burst
    double noiseShare;     // 0 = pure tone, 1 = pure noise
    double peak;           // full scale = 1
    uint32_t seed;
};

// A decaying tone mixed with a little noise: a tick or a click depending on
// length, pitch and fade. The noise is a fixed xorshift sequence, so the
// result never changes.
std::string makeBurst(const Burst& b) {
    PcmSound sound;
    sound.rate = 22050;
    sound.channels = 1;
    sound.samples.resize(b.samples);
    uint32_t state = b.seed;
    for (size_t i = 0; i < b.samples; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double noise = double(state) / double(UINT32_MAX) * 2.0 - 1.0;
        double t = double(i) / sound.rate;
        double tone = std::sin(2.0 * std::numbers::pi * b.toneHz * t);
        double value = ((1.0 - b.noiseShare) * tone + b.noiseShare * noise) *
                       std::exp(-b.decayPerSecond * t) * b.peak;
        sound.samples[i] = int16_t(std::lround(value * 32767.0));
    }
    return writeWave(sound);
}

} // namespace

std::string rolloverWave() {
    return makeBurst({1258, 2400.0, 80.0, 0.15, 0.5, 0x2545F491u});
}

std::string klickWave() {
    return makeBurst({5933, 880.0, 20.0, 0.3, 0.85, 0x9E3779B9u});
}

void addFormWaves(TDXWaveList& list) {
    TWaveCollectionItem& rollover = list.Add();
    rollover.setName("rollover");
    rollover.setWave(rolloverWave());
    TWaveCollectionItem& klick = list.Add();
    klick.setName("klick");
    klick.setWave(klickWave());
    list.Add();
}

} // namespace quendra

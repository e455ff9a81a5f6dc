#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// A sound as the mixer plays it: signed 16-bit samples at the recorded rate,
// channels interleaved (1 = mono, 2 = stereo).
struct PcmSound {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    std::vector<int16_t> samples;

    size_t frames() const { return samples.size() / channels; }
};

// Reads a RIFF WAVE image: "RIFF", a length that is not used, "WAVE", then
// chunks up to and including the "data" chunk. Only PCM of 8 or 16 bits, mono
// or stereo, is playable; 8-bit samples are widened to 16 bits. Anything else,
// and data that is not a RIFF WAVE at all, throws Error "Wave is invalid".
PcmSound readWave(std::string_view bytes);

// The RIFF WAVE image of a sound, 16-bit PCM.
std::string writeWave(const PcmSound& sound);

} // namespace quendra

#pragma once

#include "formats/Wave.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quendra {

// Our software mixer: any number of voices, each a sound with its own play
// position, summed into signed 16-bit output of one fixed format. Voices are
// converted to that format as they play (8-bit was widened when read; stereo
// and mono are folded or spread; other rates are resampled linearly).
class Mixer {
  public:
    using VoiceId = uint32_t;

    // Output of `channels` (1 or 2) interleaved channels at `rate` Hz.
    Mixer(uint32_t rate, uint16_t channels);

    uint32_t rate() const { return rate_; }
    uint16_t channels() const { return channels_; }

    // A new stopped voice of the sound, positioned at its start.
    VoiceId addVoice(std::shared_ptr<const PcmSound> sound);
    void removeVoice(VoiceId id);

    // Rewinds the voice to its start and plays it, once or looping.
    void play(VoiceId id, bool looping);
    void stop(VoiceId id);
    // False once a voice played once has reached its end.
    bool playing(VoiceId id) const;

    // Fills `frames` frames of interleaved output: every playing voice summed
    // in 32 bits and clamped to 16. Called from the audio device's thread.
    void mix(int16_t* out, size_t frames);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const PcmSound> sound;
        uint64_t position = 0; // in source frames, 32.32 fixed point
        uint64_t step = 0;     // source frames per output frame, 32.32
        bool playing = false;
        bool looping = false;
    };

    Voice* find(VoiceId id);
    void addVoiceTo(Voice& voice, int32_t* acc, size_t frames);

    uint32_t rate_;
    uint16_t channels_;
    // The audio device pulls samples on its own thread while the user
    // interface starts and stops voices; this lock keeps the voice list whole
    // between the two. It is held only for a list change or one mix call.
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

} // namespace quendra

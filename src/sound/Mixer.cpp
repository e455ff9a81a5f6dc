/*
 * Sums any number of sound voices into one fixed interleaved 16-bit format, with every public call
 * taking the same mutex. The user-interface side adds, plays, stops and removes voices by id,
 * while the device thread calls mix. mix runs each playing voice through addVoiceTo into a 32-bit
 * block and then clamps the block to 16 bits. A voice's position and step are 32.32 fixed point,
 * so a source at another rate is resampled by linear interpolation between neighbouring frames.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <stdexcept>

namespace quendra {

namespace {

// Output is built in blocks on the stack so the device thread never allocates.
constexpr size_t kBlockFrames = 256;

int16_t clampSample(int32_t v) {
    return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

Mixer::Mixer(uint32_t rate, uint16_t channels) : rate_(rate), channels_(channels) {
    // Only mono and stereo output are accepted, because mix sizes its accumulator for at most two
    // channels.
    if (rate == 0 || (channels != 1 && channels != 2))
        throw std::invalid_argument("mixer output must be mono or stereo at a non-zero rate");
}

Mixer::VoiceId Mixer::addVoice(std::shared_ptr<const PcmSound> sound) {
    std::lock_guard lock(mutex_);
    Voice voice;
    voice.id = nextId_++;
    // The step is the source rate divided by the output rate, in 32.32. An 11025 Hz sound on 22050
    // Hz output gives 0x80000000, which is half a source frame per output frame.
    voice.step = (uint64_t(sound->rate) << 32) / rate_;
    voice.sound = std::move(sound);
    voices_.push_back(std::move(voice));
    // Ids count up from 1 and are never reused while nextId_ has not wrapped.
    return voices_.back().id;
}

void Mixer::removeVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

Mixer::Voice* Mixer::find(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

void Mixer::play(VoiceId id, bool looping) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->position = 0;
        v->looping = looping;
        // A sound with no frames is never marked playing.
        v->playing = v->sound->frames() > 0;
    }
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id))
        v->playing = false;
}

bool Mixer::playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it != voices_.end() && it->playing;
}

void Mixer::mix(int16_t* out, size_t frames) {
    // This is room for one stereo block of 256 frames, and mono uses only its first half.
    int32_t acc[kBlockFrames * 2];
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        // Output is produced in chunks of at most 256 frames. A request for 600 frames is mixed as
        // 256, 256 and 88.
        size_t block = std::min(frames, kBlockFrames);
        std::fill_n(acc, block * channels_, 0);
        for (Voice& voice : voices_)
            if (voice.playing)
                addVoiceTo(voice, acc, block);
        for (size_t i = 0; i < block * channels_; ++i)
            out[i] = clampSample(acc[i]);
        out += block * channels_;
        frames -= block;
    }
}

void Mixer::addVoiceTo(Voice& voice, int32_t* acc, size_t frames) {
    const PcmSound& s = *voice.sound;
    const size_t length = s.frames();
    const uint64_t end = uint64_t(length) << 32;
    const uint16_t inChannels = s.channels;
    for (size_t f = 0; f < frames; ++f) {
        // Reaching the end stops a one-shot voice. A looping voice wraps with a modulo, which
        // keeps the fractional overshoot, so the loop stays in time.
        if (voice.position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                return;
            }
            voice.position %= end;
        }
        size_t index = size_t(voice.position >> 32);
        int64_t frac = int64_t(voice.position & 0xFFFFFFFFu);
        // The frame after the last is the first again when looping, else the last.
        size_t next = index + 1 < length ? index + 1 : (voice.looping ? 0 : index);
        int32_t frame[2];
        for (uint16_t c = 0; c < inChannels; ++c) {
            int64_t a = s.samples[index * inChannels + c];
            int64_t b = s.samples[next * inChannels + c];
            // This interpolates between the two frames by the 32-bit fraction. With a = 100, b =
            // 200 and frac = 0x80000000, the result is 100 + (100 × 2^31 >> 32) = 150.
            frame[c] = int32_t(a + (((b - a) * frac) >> 32));
        }
        int32_t* dst = acc + f * channels_;
        // When the channel counts differ, a mono source is copied to both output channels and a
        // stereo source is averaged into mono output.
        if (channels_ == inChannels) {
            for (uint16_t c = 0; c < channels_; ++c)
                dst[c] += frame[c];
        } else if (channels_ == 2) {
            dst[0] += frame[0];
            dst[1] += frame[0];
        } else {
            dst[0] += (frame[0] + frame[1]) / 2;
        }
        voice.position += voice.step;
    }
}

} // namespace quendra

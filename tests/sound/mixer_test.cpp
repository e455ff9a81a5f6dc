#include "formats/Wave.h"
#include "sound/BuiltinSounds.h"
#include "sound/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace quendra;

namespace {

using Samples = std::vector<int16_t>;

std::shared_ptr<const PcmSound> sound(uint32_t rate, uint16_t channels, Samples samples) {
    return std::make_shared<const PcmSound>(PcmSound{rate, channels, std::move(samples)});
}

Samples pull(Mixer& mixer, size_t frames) {
    Samples out(frames * mixer.channels(), 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Plays the sound from each start frame on one mono 22050 Hz mixer and
// returns `frames` frames of the mix.
Samples playAt(std::shared_ptr<const PcmSound> s, std::vector<size_t> starts, size_t frames) {
    Mixer mixer(22050, 1);
    Samples out;
    size_t done = 0;
    for (size_t start : starts) {
        Samples part = pull(mixer, start - done);
        out.insert(out.end(), part.begin(), part.end());
        done = start;
        mixer.play(mixer.addVoice(s), false);
    }
    Samples rest = pull(mixer, frames - done);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

} // namespace

TEST(Mixer, OverlappingKlicksAddUpAndClampAtSixteenBits) {
    auto klick = std::make_shared<const PcmSound>(readWave(klickWave()));
    const size_t frames = 7000;
    Samples single = playAt(klick, {0}, frames);
    ASSERT_EQ(std::vector<int16_t>(single.begin(), single.begin() + 5933), klick->samples);

    for (size_t offset : {size_t(0), size_t(40), size_t(3000)}) {
        SCOPED_TRACE(offset);
        Samples both = playAt(klick, {0, offset}, frames);
        bool clamped = false;
        for (size_t i = 0; i < frames; ++i) {
            int32_t sum = single[i] + (i >= offset ? single[i - offset] : 0);
            clamped |= sum > INT16_MAX || sum < INT16_MIN;
            ASSERT_EQ(both[i], std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX)) << "frame " << i;
        }
        if (offset == 0) {
            EXPECT_TRUE(clamped) << "the klick is loud enough for its double to clip";
        }
    }
}

TEST(Mixer, ConvertsEachVoiceToTheOutputFormat) {
    struct Case {
        const char* what;
        uint32_t outRate;
        uint16_t outChannels;
        std::shared_ptr<const PcmSound> in;
        size_t frames;
        Samples expected;
    };
    const std::vector<Case> cases = {
        {"same format", 22050, 1, sound(22050, 1, {5, -7, 9}), 4, {5, -7, 9, 0}},
        {"mono spread to stereo",
         22050,
         2,
         sound(22050, 1, {100, -200}),
         3,
         {100, 100, -200, -200, 0, 0}},
        {"stereo folded to mono",
         22050,
         1,
         sound(22050, 2, {100, 300, -50, -151}),
         3,
         {200, -100, 0}},
        {"stereo kept", 22050, 2, sound(22050, 2, {1, 2, 3, 4}), 2, {1, 2, 3, 4}},
        {"half rate interpolated",
         22050,
         1,
         sound(11025, 1, {0, 1000, 2000}),
         7,
         {0, 500, 1000, 1500, 2000, 2000, 0}},
        {"double rate", 22050, 1, sound(44100, 1, {0, 10, 20, 30, 40}), 4, {0, 20, 40, 0}},
        {"no samples", 22050, 1, sound(22050, 1, {}), 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer(c.outRate, c.outChannels);
        mixer.play(mixer.addVoice(c.in), false);
        EXPECT_EQ(pull(mixer, c.frames), c.expected);
    }
}

TEST(Mixer, PlayingStateFollowsTheVoiceToItsEnd) {
    Mixer mixer(22050, 1);
    auto id = mixer.addVoice(sound(22050, 1, {1, 2, 3}));
    EXPECT_FALSE(mixer.playing(id)) << "a new voice waits to be played";
    mixer.play(id, false);
    EXPECT_TRUE(mixer.playing(id));
    pull(mixer, 3);
    EXPECT_TRUE(mixer.playing(id)) << "it ends when the mix runs past its last frame";
    pull(mixer, 1);
    EXPECT_FALSE(mixer.playing(id));

    mixer.play(id, true);
    EXPECT_EQ(pull(mixer, 7), (Samples{1, 2, 3, 1, 2, 3, 1}));
    mixer.stop(id);
    EXPECT_FALSE(mixer.playing(id));
    EXPECT_EQ(pull(mixer, 2), (Samples{0, 0}));

    mixer.play(id, true);
    mixer.removeVoice(id);
    EXPECT_FALSE(mixer.playing(id));
    EXPECT_EQ(pull(mixer, 2), (Samples{0, 0}));
}

TEST(Mixer, SmallPullsGiveTheSameOutputAsOneLargePull) {
    auto klick = std::make_shared<const PcmSound>(readWave(klickWave()));
    auto tick = sound(11025, 2, Samples(1500, 0));
    std::vector<int16_t> ramp;
    for (int i = 0; i < 3000; ++i)
        ramp.push_back(int16_t(i * 7 - 9000));
    auto stereoRamp = sound(16000, 2, ramp);

    auto run = [&](size_t chunk) {
        Mixer mixer(22050, 2);
        mixer.play(mixer.addVoice(klick), false);
        mixer.play(mixer.addVoice(stereoRamp), true);
        mixer.play(mixer.addVoice(tick), false);
        Samples out;
        for (size_t done = 0; done < 9000; done += chunk) {
            Samples part = pull(mixer, std::min(chunk, 9000 - done));
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    Samples whole = run(9000);
    EXPECT_EQ(run(7), whole);
    EXPECT_EQ(run(256), whole);
}

TEST(Mixer, RefusesAnOutputItCannotMix) {
    EXPECT_THROW(Mixer(0, 1), std::invalid_argument);
    EXPECT_THROW(Mixer(22050, 3), std::invalid_argument);
}

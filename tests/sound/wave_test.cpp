#include "common/Error.h"
#include "formats/Wave.h"
#include "sound/BuiltinSounds.h"
#include "sound/Mixer.h"
#include "sound/WaveList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace quendra;

namespace {

std::string u32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = char((v >> (8 * i)) & 0xFF);
    return s;
}

std::string u16(uint16_t v) {
    return u32(v).substr(0, 2);
}

std::string chunk(const std::string& id, const std::string& body) {
    return id + u32(uint32_t(body.size())) + body;
}

std::string fmtChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t align = uint16_t(channels * bits / 8);
    return chunk("fmt ",
                 u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits));
}

std::string riff(const std::string& body, uint32_t length = 0) {
    return "RIFF" + u32(length ? length : uint32_t(body.size() + 4)) + "WAVE" + body;
}

std::string samples16(std::initializer_list<int16_t> values) {
    std::string s;
    for (int16_t v : values)
        s += u16(uint16_t(v));
    return s;
}

const std::string kMonoFmt = fmtChunk(1, 1, 22050, 16);

} // namespace

TEST(ReadWave, ReadsTheSamplesOfEveryAcceptedLayout) {
    struct Case {
        const char* what;
        std::string bytes;
        uint16_t channels;
        std::vector<int16_t> samples;
    };
    const std::string data = samples16({1, -2, 300});
    const std::vector<Case> cases = {
        {"plain 16-bit mono", riff(kMonoFmt + chunk("data", data)), 1, {1, -2, 300}},
        {"odd-length unknown chunk skipped without padding",
         riff(chunk("LIST", "abc") + kMonoFmt + chunk("data", data)),
         1,
         {1, -2, 300}},
        {"RIFF length claiming more than stored",
         riff(kMonoFmt + chunk("data", data), 0xFFFFFFFF),
         1,
         {1, -2, 300}},
        {"data chunk claiming more than stored takes what is there",
         riff(kMonoFmt + "data" + u32(1000000) + data),
         1,
         {1, -2, 300}},
        {"chunks after the data are not read",
         riff(kMonoFmt + chunk("data", data) + "fmt " + u32(2)),
         1,
         {1, -2, 300}},
        {"trailing half sample dropped",
         riff(kMonoFmt + chunk("data", data + "x")),
         1,
         {1, -2, 300}},
        {"longer fmt chunk",
         riff(chunk("fmt ", kMonoFmt.substr(8) + u16(0)) + chunk("data", data)),
         1,
         {1, -2, 300}},
        {"8-bit stereo widened",
         riff(fmtChunk(1, 2, 11025, 8) + chunk("data", std::string("\x00\x80\xff\x81", 4))),
         2,
         {-32768, 0, 32512, 256}},
        {"empty data chunk", riff(kMonoFmt + chunk("data", "")), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcmSound sound = readWave(c.bytes);
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.samples, c.samples);
    }
    EXPECT_EQ(readWave(riff(fmtChunk(1, 2, 11025, 8) + chunk("data", ""))).rate, 11025u);
}

TEST(ReadWave, RefusesWhatIsNotAPlayableWave) {
    const std::string data = chunk("data", samples16({1, 2}));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"shorter than the header", std::string("RIFF\0\0\0\0WAV", 11)},
        {"not RIFF", "RIFX" + u32(100) + "WAVE" + kMonoFmt + data},
        {"not WAVE", "RIFF" + u32(100) + "AVI " + kMonoFmt + data},
        {"no chunks", riff("")},
        {"no fmt chunk", riff(data)},
        {"data before fmt", riff(data + kMonoFmt)},
        {"no data chunk", riff(kMonoFmt)},
        {"data header cut short", riff(kMonoFmt + "data\x04")},
        {"fmt chunk too short", riff(chunk("fmt ", kMonoFmt.substr(8, 14)) + data)},
        {"fmt chunk cut off by the end", riff(kMonoFmt.substr(0, 20))},
        {"float samples", riff(fmtChunk(3, 1, 22050, 32) + data)},
        {"extensible format", riff(fmtChunk(0xFFFE, 1, 22050, 16) + data)},
        {"24-bit samples", riff(fmtChunk(1, 1, 22050, 24) + data)},
        {"three channels", riff(fmtChunk(1, 3, 22050, 16) + data)},
        {"no channels", riff(fmtChunk(1, 0, 22050, 16) + data)},
        {"zero rate", riff(fmtChunk(1, 1, 0, 16) + data)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readWave(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Wave is invalid");
        }
    }
}

TEST(BuiltinSounds, AreMonoSixteenBitWavesOfTheirLengthsAndNotSilent) {
    struct Case {
        std::string bytes;
        size_t samples;
    };
    for (const Case& c : {Case{rolloverWave(), 1258}, Case{klickWave(), 5933}}) {
        PcmSound sound = readWave(c.bytes);
        EXPECT_EQ(sound.rate, 22050u);
        EXPECT_EQ(sound.channels, 1);
        ASSERT_EQ(sound.samples.size(), c.samples);
        EXPECT_EQ(writeWave(sound), c.bytes);
        int peak = 0;
        for (int16_t s : sound.samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000);
    }
    EXPECT_EQ(rolloverWave(), rolloverWave()) << "made the same way every time";
}

TEST(WaveList, FormWavesHoldTwoSoundsAndOneEmptyItemThatStaysUninitialised) {
    Mixer mixer(22050, 1);
    TDXWaveList list;
    addFormWaves(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).Name(), "rollover");
    EXPECT_EQ(list.Items(1).Name(), "klick");
    EXPECT_EQ(list.Items(2).Name(), "");
    EXPECT_TRUE(list.Items(2).Wave().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list.Items(i).Initialized()) << "no sound device yet";

    list.Initialize(mixer);
    EXPECT_TRUE(list.Items(0).Initialized());
    EXPECT_TRUE(list.Items(1).Initialized());
    EXPECT_FALSE(list.Items(2).Initialized());
    EXPECT_THROW(list.Items(3), Error);
}

TEST(WaveList, FindWaveIgnoresCaseAndTakesTheNameAssignedLast) {
    TDXWaveList list;
    TWaveCollectionItem& first = list.Add();
    TWaveCollectionItem& second = list.Add();
    first.setName("Klick");
    second.setName("other");
    EXPECT_EQ(&list.FindWave("KLICK"), &first);

    second.setName("klick");
    EXPECT_EQ(&list.FindWave("kLiCk"), &second);
    first.setName("KLICK");
    EXPECT_EQ(&list.FindWave("klick"), &first);

    try {
        list.FindWave("rollover");
        ADD_FAILURE() << "found a wave nobody bears";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Wave 'rollover' not found");
    }
}

TEST(WaveList, AnInvalidWaveLeavesTheItemAsItWas) {
    TDXWaveList list;
    TWaveCollectionItem& item = list.Add();
    item.setWave(klickWave());
    EXPECT_THROW(item.setWave("RIFF not a wave"), Error);
    EXPECT_EQ(item.Wave(), klickWave());
}

namespace {

// A ramp 1, 2, ... 10 makes every voice's position visible in the mix.
std::string rampWave() {
    PcmSound ramp;
    for (int16_t v = 1; v <= 10; ++v)
        ramp.samples.push_back(v);
    return writeWave(ramp);
}

struct Fixture {
    Mixer mixer{22050, 1};
    TDXWaveList list;
    TWaveCollectionItem& wave;

    explicit Fixture(int maxPlaying = 0, bool looped = false) : wave(list.Add()) {
        wave.setName("ramp");
        wave.setWave(rampWave());
        wave.MaxPlayingCount = maxPlaying;
        wave.Looped = looped;
        list.Initialize(mixer);
    }

    std::vector<int16_t> pull(size_t frames) {
        std::vector<int16_t> out(frames);
        mixer.mix(out.data(), frames);
        return out;
    }
};

using Samples = std::vector<int16_t>;

} // namespace

TEST(PlayWave, WithoutALimitEveryPlayWhileOthersRunGetsANewBuffer) {
    Fixture f(0);
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(2), (Samples{1, 2}));
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(2), (Samples{3 + 1, 4 + 2}));
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(2), (Samples{5 + 3 + 1, 6 + 4 + 2}));
}

TEST(PlayWave, AtTheLimitTheOldestBufferRestartsAndBecomesTheNewest) {
    Fixture f(2);
    f.wave.PlayWave(false); // buffer A
    f.pull(2);
    f.wave.PlayWave(false); // buffer B
    f.pull(2);
    // A (at 4) and B (at 2) both play: A is cut off and restarted.
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(2), (Samples{1 + 3, 2 + 4}));
    // Now B is the oldest: B restarts, A (at 2) plays on.
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(2), (Samples{3 + 1, 4 + 2}));
}

TEST(PlayWave, AFinishedBufferIsPlayedAgainFromItsStart) {
    Fixture f(1);
    f.wave.PlayWave(false);
    f.pull(12);
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(3), (Samples{1, 2, 3}));
}

TEST(PlayWave, ALoopedWaveRestartsItsOneTemplateBuffer) {
    Fixture f(0, true);
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(3), (Samples{1, 2, 3}));
    f.wave.PlayWave(false);
    EXPECT_EQ(f.pull(12), (Samples{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

TEST(PlayWave, AnUninitialisedWaveIsSilent) {
    Mixer mixer(22050, 1);
    TDXWaveList list;
    TWaveCollectionItem& wave = list.Add();
    wave.setWave(rampWave());
    wave.PlayWave(false);
    wave.PlayWave(true); // must not wait for a play that never starts
    list.Initialize(mixer);
    std::vector<int16_t> out(4);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(out, (Samples{0, 0, 0, 0}));

    TWaveCollectionItem& later = list.Add();
    later.setWave(rampWave());
    EXPECT_TRUE(later.Initialized()) << "a sound assigned after the start is initialised";
    list.Finalize();
    EXPECT_FALSE(wave.Initialized());
}

TEST(PlayWave, WaitingReturnsOnceThePlayHasEnded) {
    Fixture f;
    std::atomic<bool> done = false;
    std::thread device([&] {
        while (!done) {
            f.pull(4);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    f.wave.PlayWave(true);
    std::vector<int16_t> after = f.pull(4);
    done = true;
    device.join();
    EXPECT_EQ(after, (Samples{0, 0, 0, 0}));
}

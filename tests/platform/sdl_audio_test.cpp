#include "formats/Wave.h"
#include "platform/audio/SdlAudioDevice.h"
#include "sound/BuiltinSounds.h"
#include "sound/DXSound.h"
#include "sound/WaveList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace quendra;

namespace {

std::vector<int16_t> readSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

size_t firstNonZero(const std::vector<int16_t>& samples) {
    return size_t(std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }) -
                  samples.begin());
}

// The delay d at which `captured`, from `start` on, is exactly one klick
// plus a second one d frames later, clamped to 16 bits.
std::optional<size_t> overlapDelay(const std::vector<int16_t>& captured, size_t start,
                                   const std::vector<int16_t>& klick) {
    const size_t n = klick.size();
    for (size_t d = 0; d < n; ++d) {
        if (start + n + d > captured.size())
            break;
        bool match = true;
        for (size_t t = 0; t < n + d && match; ++t) {
            int32_t sum = (t < n ? klick[t] : 0) + (t >= d ? klick[t - d] : 0);
            match = captured[start + t] == std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX);
        }
        if (match)
            return d;
    }
    return std::nullopt;
}

// Everything written to the process's stderr (the descriptor, as the sound
// libraries under SDL write) while `run` runs.
template <typename Run> std::string stderrOf(Run run) {
    auto file = std::filesystem::temp_directory_path() /
                ("quendra-sdl-stderr-" + std::to_string(::getpid()) + ".txt");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int capture = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(capture, STDERR_FILENO);
    ::close(capture);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    return text;
}

bool defaultAction(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

// Plays two klicks 60 ms apart through SDL's disk driver and returns what the
// device received once it holds both (or all it got within 30 s).
std::vector<int16_t> twoKlicksPlayed(size_t klickLength) {
    auto file = std::filesystem::temp_directory_path() /
                ("quendra-sdl-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    SdlAudioDevice device;
    TDXSound sound(&device);
    TDXWaveList waves;
    addFormWaves(waves);
    sound.Initialize(waves);
    EXPECT_TRUE(sound.Initialized());
    EXPECT_TRUE(waves.FindWave("klick").Initialized());

    TWaveCollectionItem& klick = waves.FindWave("klick");
    klick.PlayWave(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    klick.PlayWave(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::vector<int16_t> captured = readSamples(file);
        size_t first = firstNonZero(captured);
        if (first < captured.size() && captured.size() >= first + 2 * klickLength)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    waves.Finalize();
    device.close();
    std::vector<int16_t> captured = readSamples(file);
    std::filesystem::remove(file);
    return captured;
}

} // namespace

TEST(SdlAudioDevice, TwoOverlappingKlicksReachTheDeviceAsTheirClampedSum) {
    std::vector<int16_t> samples = readWave(klickWave()).samples;
    // A busy machine can hold this thread or the audio thread back, so that
    // both plays start in one device period or the second only after the
    // first has ended. Such a run proves nothing and is played again; a mixer
    // that loses the offset or the clamped sum fails every run.
    std::optional<size_t> delay;
    for (int run = 0; run < 5 && !(delay && *delay > 0); ++run) {
        std::vector<int16_t> captured = twoKlicksPlayed(samples.size());
        size_t first = firstNonZero(captured);
        ASSERT_LT(first, captured.size()) << "the device received only silence";
        delay = overlapDelay(captured, first - firstNonZero(samples), samples);
    }
    ASSERT_TRUE(delay) << "the output is not two klicks summed";
    EXPECT_GT(*delay, 0u) << "the second play started later, so the two must be offset";
}

TEST(SdlAudioDevice, WithoutAWorkingDriverTheSoundStaysOffAndWavesAreSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioDevice device;
    EXPECT_FALSE(device.open(22050, 1));

    TDXSound sound(&device);
    TDXWaveList waves;
    addFormWaves(waves);
    sound.Initialize(waves);
    EXPECT_FALSE(sound.Initialized());
    EXPECT_FALSE(waves.FindWave("klick").Initialized());
    waves.FindWave("klick").PlayWave(false);
    waves.FindWave("rollover").PlayWave(true);
}

TEST(SdlAudioDevice, WithoutSoundOneLineSaysSoAndTheSoundLibrariesStayQuiet) {
    const struct {
        const char* driver;
        const char* device;
    } cases[] = {
        {"no-such-driver", ""},
        // ALSA writes its own lines for a device it cannot open.
        {"alsa", "quendra-no-such-device"},
    };
    for (const auto& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("AUDIODEV", c.device, 1);
        SdlAudioDevice device;
        bool opened = true;
        std::string said = stderrOf([&] { opened = device.open(22050, 1); });
        EXPECT_FALSE(opened) << c.driver;
        EXPECT_TRUE(std::regex_match(said, std::regex("quendra: no sound: [^\n]+\n")))
            << c.driver << " said: " << said;
    }
    unsetenv("AUDIODEV");
}

TEST(SdlAudioDevice, LeavesTheStopSignalsToTheProgram) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    ASSERT_TRUE(device.open(22050, 1));
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_TRUE(defaultAction(signal)) << "SDL took signal " << signal;
    device.close();
}

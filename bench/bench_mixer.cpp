// One device block (512 frames at 22050 Hz, about 23 ms of sound) mixed from
// several overlapping klicks: the work done on the audio thread per callback.
#include "formats/Wave.h"
#include "sound/BuiltinSounds.h"
#include "sound/Mixer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace quendra;

static void BM_MixDeviceBlock(benchmark::State& state) {
    auto klick = std::make_shared<const PcmSound>(readWave(klickWave()));
    Mixer mixer(22050, 1);
    std::vector<Mixer::VoiceId> voices;
    for (int i = 0; i < state.range(0); ++i)
        voices.push_back(mixer.addVoice(klick));
    std::vector<int16_t> out(512);
    for (auto _ : state) {
        for (auto id : voices)
            if (!mixer.playing(id))
                mixer.play(id, true);
        mixer.mix(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixDeviceBlock)->Arg(1)->Arg(4)->Arg(16);

static void BM_MixResampledStereo(benchmark::State& state) {
    auto klick = std::make_shared<const PcmSound>(readWave(klickWave()));
    Mixer mixer(44100, 2);
    mixer.play(mixer.addVoice(klick), true);
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixResampledStereo);

BENCHMARK_MAIN();

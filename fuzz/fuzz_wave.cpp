// Reads arbitrary bytes as a RIFF WAVE and plays whatever is accepted through
// the mixer, at the device format and at a converting one.
#include "common/Error.h"
#include "formats/Wave.h"
#include "sound/Mixer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace quendra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<const PcmSound> sound;
    try {
        sound = std::make_shared<const PcmSound>(
            readWave(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const Error&) {
        return 0;
    }
    int16_t out[4096 * 2];
    for (auto [rate, channels] : {std::pair<uint32_t, uint16_t>{22050, 1}, {44100, 2}}) {
        Mixer mixer(rate, channels);
        auto once = mixer.addVoice(sound);
        auto looped = mixer.addVoice(sound);
        mixer.play(once, false);
        mixer.play(looped, true);
        mixer.mix(out, 1000);
        mixer.play(once, false);
        mixer.mix(out, 4096);
    }
    return 0;
}

#pragma once

#include "banners/Banners.h"
#include "common/VirtualClock.h"
#include "gif/GifBuilder.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace quendra::test {

// A one-frame banner GIF; the tests tell banner files apart by width.
inline std::string bannerGif(int width) {
    test::GifBuilder gif(width, 2, {{200, 30, 30}});
    gif.fill(0, 0, width, 2, 0);
    return gif.bytes();
}

// Banner n of the disc is n + 1 pixels wide.
inline void writeBanners(TestDisc& disc, std::initializer_list<int> numbers) {
    for (int n : numbers)
        disc.writeFile("engine/images/banners/banner" + std::to_string(n) + ".gif",
                       bannerGif(n + 1));
}

// The test disc's data with banner commands after it.
inline void writeBannerCommands(TestDisc& disc, const std::vector<std::string>& entries) {
    std::vector<std::string> lines = TestDisc::discDataLines(3);
    lines.insert(lines.end(), entries.begin(), entries.end());
    disc.writeDiscData(lines);
}

// The program started on a test disc at time 0, its effects logged.
struct BannerForm {
    explicit BannerForm(const TestDisc& disc)
        : platform(log), program(platform, clock, disc.files()) {
        program.windowShown();
    }

    // The effect lines since the last call.
    std::string effects() {
        std::string text = log.str();
        log.str("");
        return text;
    }

    // Width of the middle banner's picture; 0 without one.
    int adbannerWidth() const {
        return form.adbanner.HasPicture() ? form.adbanner.Picture()->width : 0;
    }

    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
};

} // namespace quendra::test

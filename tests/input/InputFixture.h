#pragma once

#include "common/VirtualClock.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <sstream>

namespace quendra::test {

// The program started on a test disc, its effects logged.
struct StartedForm {
    explicit StartedForm(const TestDisc& disc)
        : platform(log), program(platform, clock, disc.files()) {
        program.windowShown();
    }

    // The effect lines since the last call.
    std::string effects() {
        std::string text = log.str();
        log.str("");
        return text;
    }

    void move(int32_t x, int32_t y) { program.pointerMove(x, y); }
    // A press as the window delivers it: an error ends it in the error box.
    void press() { program.pointerPress(); }

    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
};

} // namespace quendra::test

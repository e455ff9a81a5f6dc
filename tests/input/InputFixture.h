#pragma once

#include "common/VirtualClock.h"
#include "form/MainForm.h"
#include "input/DeferredLaunch.h"
#include "input/MouseHandlers.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <sstream>

namespace quendra::test {

// A main form started on a test disc, its effects logged, the deferred
// launch on its timer.
struct StartedForm {
    explicit StartedForm(const TestDisc& disc)
        : platform(log), form(platform, clock, DiscPaths(disc.root()), nullptr) {
        connectLaunchTimer(form);
        form.FormCreate();
        form.WindowShown();
    }

    // The effect lines since the last call.
    std::string effects() {
        std::string text = log.str();
        log.str("");
        return text;
    }

    void move(int32_t x, int32_t y) { DxDrawMouseMove(form, x, y); }
    // A press as the window delivers it: an error ends it in the error box.
    void press() {
        form.handleEvent([this] { DxDrawMouseDown(form); });
    }

    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    TMainForm form;
};

} // namespace quendra::test

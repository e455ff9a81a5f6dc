#pragma once

#include "app/Controls.h"
#include "app/Platform.h"
#include "app/ScreenState.h"
#include "app/discdata/DiscData.h"
#include "common/DiscPaths.h"
#include "common/TimerHost.h"

#include <string>

namespace quendra {

inline constexpr const char* kApplicationTitle = "Quendra CDROM";

// The main screen: its state record, the disc data list and the controls it
// moves. Start-up, the frame loop and the input handlers act on it.
class TMainForm {
public:
    TMainForm(Platform& platform, TimerHost& timers, DiscPaths paths);

    // Sets the first values of the screen state.
    void FormCreate();

    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& text);

    ScreenState state;
    DiscDataList source;
    MainFormControls controls;

    Platform& platform() { return platform_; }
    TimerHost& timers() { return timers_; }
    const DiscPaths& paths() const { return paths_; }

private:
    Platform& platform_;
    TimerHost& timers_;
    DiscPaths paths_;
    std::string caption_ = kApplicationTitle;
};

} // namespace quendra

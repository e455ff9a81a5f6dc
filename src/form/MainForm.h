#pragma once

#include "common/DiscFileAccess.h"
#include "common/TimerHost.h"
#include "discdata/DiscData.h"
#include "form/Controls.h"
#include "form/EditorState.h"
#include "form/Platform.h"
#include "form/ScreenState.h"
#include "gfx/DXTimer.h"
#include "gfx/DxDraw.h"
#include "gfx/ImageList.h"
#include "gif/GifImage.h"
#include "sound/DXSound.h"
#include "sound/WaveList.h"

#include <functional>
#include <string>

namespace quendra {

inline constexpr const char* kApplicationTitle = "Quendra CDROM";

// An invisible button of the main window that only gives a hot zone: `ib`,
// `vb` and `pb` on the form, under the install, view-readme and print-readme
// pictures' resting places.
struct HiddenButton {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// The main screen: its screen component and image lists, the disc data list,
// the state record, its timers and sounds, and the controls it moves.
// Start-up, the frame loop and the input handlers act on it.
class TMainForm {
  public:
    // `audio` may be null: the program then plays no sound. Every file of the
    // disc is read through `disc`, which outlives the form.
    TMainForm(Platform& platform, TimerHost& timers, const DiscFileAccess& disc,
              AudioDevice* audio);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // The handlers of start-up, activation and shutdown.
    void FormCreate();
    void DxDrawInitialize();
    void DXTimerActivate();
    void DXTimerDeactivate() {}
    void DxDrawFinalize() {}
    void FormActivate();
    void ShutDown();

    // The main window was first shown: the screen initialises itself and runs
    // DxDrawInitialize. An error stops start-up at the failing step and is
    // shown in the application's error box; the program goes on.
    void WindowShown();
    // The application became active or inactive.
    void setApplicationActive(bool active);

    // Opens the disc data editor (on an editor's machine at start-up and with
    // Alt + Down) through OnOpenEditor, which the program connects.
    void openEditor() {
        if (OnOpenEditor)
            OnOpenEditor();
    }
    std::function<void()> OnOpenEditor;

    // Plays one of the form's sounds; a name no wave bears raises the error.
    void PlaySound(const std::string& name);

    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& text);

    // Runs an event handler the way the window system does: an error ends the
    // handler and is shown in the application's error box.
    template <typename Handler> void handleEvent(Handler&& handler);

    ScreenState state;
    DiscDataList source;
    MainFormControls controls;
    // The disc data editor window, which works beside the main screen.
    EditorState editor;

    TDXDraw DxDraw;
    TDXImageList panels{"panels", &DxDraw};
    TDXImageList sliderlistA{"sliderlistA", &DxDraw};
    TDXImageList SubSliderA{"SubSliderA", &DxDraw};
    TDXImageList top_panels{"top_panels", &DxDraw};
    TDXImageList banners{"banners", &DxDraw};
    // The form's own picture list, whose colours make the screen's palette.
    TDXImageList ImageList{"ImageList"};

    TDXTimer DXTimer;
    IntervalTimer bannerpush;
    IntervalTimer launchit;

    TDXSound DXSound1;
    TDXWaveList DXWaveList;

    // The banners: the rotating one in the middle and the two side ones.
    TGIFImage adbanner;
    TGIFImage GIFImage1;
    TGIFImage GIFImage2;
    // Loads a GIF file of the disc into a banner control; a missing file
    // keeps the control's picture. Never raises.
    bool LoadGif(TGIFImage& control, const std::string& fileName);

    HiddenButton installZone, viewReadmeZone, printReadmeZone;
    int32_t browsepanelWidth = 0;
    bool searchFormVisible = false;

    Platform& platform() { return platform_; }
    TimerHost& timers() { return timers_; }
    const DiscFileAccess& disc() const { return disc_; }
    // The current directory text: the disc's root, to which the disc data's
    // names are joined (see currentDirectoryText).
    const std::string& rootText() const { return rootText_; }

  private:
    void reportError(const std::exception& error);

    Platform& platform_;
    TimerHost& timers_;
    const DiscFileAccess& disc_;
    std::string rootText_;
    std::string caption_ = kApplicationTitle;
};

template <typename Handler> void TMainForm::handleEvent(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportError(error);
    }
}

} // namespace quendra

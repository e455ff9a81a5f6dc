/*
 * Builds the main form. The constructor connects the screen's and the timer's handlers to the
 * form's methods, loads the form's waves and sets up the three banner controls; the destructor
 * stops both interval timers before finalising the wave list. FormCreate resets the screen state
 * and takes the screen palette from ImageList. Window and activation events enter through
 * handleEvent, so an error there goes to the platform's error box. ShutDown stops the timers and
 * the screen before asking the platform to terminate.
 */
#include "form/MainForm.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "sound/BuiltinSounds.h"

namespace quendra {

namespace {

// The form's settings of a banner control: it fills its panel; only the
// middle one plays its frames, and none loops (the defaults hold otherwise).
void setUpBanner(TGIFImage& control, const MainFormControls::BannerPanel& panel, bool animate) {
    control.Animate = animate;
    control.Width = panel.Width;
    control.Height = panel.Height;
}

} // namespace

TMainForm::TMainForm(Platform& platform, TimerHost& timers, const DiscFileAccess& disc,
                     AudioDevice* audio)
    : bannerpush(timers, 10000), launchit(timers, 600), DXSound1(audio), adbanner(timers),
      GIFImage1(timers), GIFImage2(timers), platform_(platform), timers_(timers), disc_(disc),
      rootText_(currentDirectoryText(disc)) {
    DxDraw.OnInitialize = [this] { DxDrawInitialize(); };
    DxDraw.OnFinalize = [this] { DxDrawFinalize(); };
    DXTimer.setInterval(0);
    DXTimer.setActiveOnly(true);
    DXTimer.OnActivate = [this] { DXTimerActivate(); };
    DXTimer.OnDeactivate = [this] { DXTimerDeactivate(); };
    // The waves are added before DXSound1 is initialised with the list.
    addFormWaves(DXWaveList);
    DXSound1.Initialize(DXWaveList);
    setUpBanner(adbanner, controls.Panel5, true);
    setUpBanner(GIFImage1, controls.Panel6, false);
    setUpBanner(GIFImage2, controls.Panel7, false);
}

TMainForm::~TMainForm() {
    bannerpush.setEnabled(false);
    launchit.setEnabled(false);
    DXWaveList.Finalize();
}

void TMainForm::FormCreate() {
    quendra::FormCreate(state);
    // The palette table is built before its colours are copied into both the current and the
    // default palette.
    ImageList.BuildPaletteTable();
    DxDraw.currentPalette() = ImageList.ColorTable();
    DxDraw.defaultPalette() = ImageList.ColorTable();
}

void TMainForm::setCaption(const std::string& text) {
    caption_ = text;
    platform_.setCaption(text);
}

bool TMainForm::LoadGif(TGIFImage& control, const std::string& fileName) {
    return control.LoadGif(disc_, fileName);
}

void TMainForm::reportError(const std::exception& error) {
    platform_.showError(error.what());
}

void TMainForm::PlaySound(const std::string& name) {
    DXWaveList.FindWave(name).PlayWave(false);
    platform_.soundPlayed(name);
}

void TMainForm::WindowShown() {
    handleEvent([this] { DxDraw.Initialize(); });
}

void TMainForm::setApplicationActive(bool active) {
    handleEvent([this, active] {
        DXTimer.setApplicationActive(active);
        if (active)
            FormActivate();
    });
}

void TMainForm::FormActivate() {
    searchFormVisible = false;
}

void TMainForm::DXTimerActivate() {
    setCaption(kApplicationTitle);
    // The caption is set on every activation; ALT STARTUP replaces the title.
    if (state.altStartup)
        setCaption("ALT STARTUP");
    if (state.activated)
        return;
    state.activated = true;
    // Only the first activation gets here. A selected panel above the top edge (y below 0) starts
    // the panel state at -1; otherwise it starts at 1.
    state.panelState = state.panelSprites[state.selectedSlot].y < 0 ? -1 : 1;
}

void TMainForm::ShutDown() {
    bannerpush.setEnabled(false);
    platform_.freeBrowser();
    DXTimer.setEnabled(false);
    DxDraw.Finalize();
    // A failing terminate request ends silently.
    try {
        platform_.terminate();
    } catch (...) {
    }
}

} // namespace quendra

#include "app/MainForm.h"

#include "common/Error.h"
#include "gfx/BuiltinSounds.h"

namespace quendra {

TMainForm::TMainForm(Platform& platform, TimerHost& timers, DiscPaths paths, AudioDevice* audio)
    : bannerpush(timers, 10000), launchit(timers, 600), DXSound1(audio), platform_(platform),
      timers_(timers), paths_(std::move(paths)) {
    DxDraw.OnInitialize = [this] { DxDrawInitialize(); };
    DxDraw.OnFinalize = [this] { DxDrawFinalize(); };
    DXTimer.setInterval(0);
    DXTimer.setActiveOnly(true);
    DXTimer.OnActivate = [this] { DXTimerActivate(); };
    DXTimer.OnDeactivate = [this] { DXTimerDeactivate(); };
    addFormWaves(DXWaveList);
    DXSound1.Initialize(DXWaveList);
}

TMainForm::~TMainForm() {
    bannerpush.setEnabled(false);
    launchit.setEnabled(false);
    DXWaveList.Finalize();
}

void TMainForm::FormCreate() {
    quendra::FormCreate(state);
    ImageList.BuildPaletteTable();
    DxDraw.currentPalette() = ImageList.ColorTable();
    DxDraw.defaultPalette() = ImageList.ColorTable();
}

void TMainForm::setCaption(const std::string& text) {
    caption_ = text;
    platform_.setCaption(text);
}

void TMainForm::reportError(const std::exception& error) { platform_.showError(error.what()); }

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

void TMainForm::FormActivate() { searchFormVisible = false; }

void TMainForm::DXTimerActivate() {
    setCaption(kApplicationTitle);
    if (state.altStartup)
        setCaption("ALT STARTUP");
    if (state.activated)
        return;
    state.activated = true;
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

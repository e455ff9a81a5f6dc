#include "program/MenuProgram.h"

#include "banners/Banners.h"
#include "editor/Editor.h"
#include "input/DeferredLaunch.h"
#include "input/MouseHandlers.h"
#include "menu/FrameLoop.h"
#include "pages/PageAddress.h"
#include "pages/PageCommands.h"
#include "program/EditorScript.h"

namespace quendra {

MenuProgram::MenuProgram(Platform& platform, TimerHost& timers, const DiscFileAccess& disc,
                         AudioDevice* audio,
                         std::function<Picture(const std::string& file)> loadPicture)
    : platform_(platform), loadPicture_(std::move(loadPicture)),
      form_(platform, timers, disc, audio) {
    form_.DXTimer.OnTimer = [this](int) { frame(); };
    form_.launchit.OnTimer = [this] { form_.handleEvent([this] { DeferredLaunch(form_); }); };
    form_.bannerpush.OnTimer = [this] {
        form_.handleEvent([this] { bannerpushTimer(form_, bannerRandom_); });
    };
    form_.adbanner.OnClick = [this] { form_.handleEvent([this] { adbannerClick(form_); }); };
    form_.GIFImage1.OnClick = [this] { form_.handleEvent([this] { GIFImage1Click(form_); }); };
    form_.GIFImage2.OnClick = [this] { form_.handleEvent([this] { GIFImage2Click(form_); }); };
    // The navigations the program starts itself meet the page commands too,
    // with their addresses in the form the page view reports.
    form_.controls.WebBrowser1.OnBeforeNavigate2 = [this](const std::string& address,
                                                          bool& Cancel) {
        WebBrowser1BeforeNavigate2(form_, ownNavigationAddress(address, form_.rootText()), Cancel);
    };
    form_.OnOpenEditor = [this] { openEditor(); };
    form_.FormCreate();
}

void MenuProgram::setScreenOutput(ScreenOutput* output) {
    form_.DxDraw.setOutput(output);
}

void MenuProgram::windowShown() {
    form_.WindowShown();
}

void MenuProgram::setApplicationActive(bool active) {
    form_.setApplicationActive(active);
}

void MenuProgram::mainWindowActivated() {
    form_.handleEvent([this] { form_.FormActivate(); });
}

void MenuProgram::idle(int64_t nowMs) {
    form_.DXTimer.idle(nowMs);
}

void MenuProgram::frame() {
    form_.handleEvent([this] { DXTimerTimer(form_); });
    if (onFrameDrawn)
        onFrameDrawn();
}

void MenuProgram::pointerMove(int32_t x, int32_t y) {
    form_.handleEvent([&] { DxDrawMouseMove(form_, x, y); });
}

void MenuProgram::pointerPress() {
    form_.handleEvent([this] { DxDrawMouseDown(form_); });
}

void MenuProgram::key(uint16_t code, TShiftState shift) {
    form_.handleEvent([&] { FormKeyDown(form_, code, shift); });
}

bool MenuProgram::followLink(std::string_view url, bool fromDiscPage) {
    bool cancel = false;
    form_.handleEvent([&] {
        WebBrowser1BeforeNavigate2(form_, pageViewAddress(url, fromDiscPage, form_.rootText()),
                                   cancel);
    });
    return !cancel;
}

bool MenuProgram::bannerClick(std::string_view control) {
    TGIFImage* banner = control == "adbanner"    ? &form_.adbanner
                        : control == "GIFImage1" ? &form_.GIFImage1
                        : control == "GIFImage2" ? &form_.GIFImage2
                                                 : nullptr;
    if (!banner)
        return false;
    banner->Click();
    return true;
}

void MenuProgram::editorCommand(const ScriptCommand& command) {
    runEditorCommand(form_, command, loadPicture_);
}

void MenuProgram::stop() {
    form_.handleEvent([this] { form_.ShutDown(); });
}

void MenuProgram::openEditor() {
    // The editor window shows what OpenEditor did also when it failed
    // half-way: the window had become visible first.
    try {
        OpenEditor(form_);
    } catch (...) {
        platform_.openEditor();
        throw;
    }
    platform_.openEditor();
}

} // namespace quendra

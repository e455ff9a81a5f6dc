#pragma once

#include "app/EffectLog.h"
#include "app/Platform.h"

#include <functional>
#include <vector>

namespace quendra {

// The platform of the script driver: every effect becomes a line of the
// effect log, and message boxes are answered at once.
class RecordingPlatform : public Platform {
public:
    explicit RecordingPlatform(std::ostream& out) : log_(out) {}

    void showMessage(const std::string& text) override { log_.msgbox(text); }
    void showError(const std::string& message) override { log_.error(message); }
    void setCaption(const std::string& text) override { log_.caption(text); }
    void shellOpen(const std::string& file) override { log_.shell(file); }
    void navigate(const std::string& address) override { log_.navigate(address); }
    void openEditor() override {
        editorOpen_ = true;
        if (onOpenEditor)
            onOpenEditor();
    }
    void soundPlayed(const std::string& name) override { log_.sound(name); }
    void freeBrowser() override { browserFreed_ = true; }
    void terminate() override { terminated_ = true; }

    EffectLog& log() { return log_; }
    bool editorOpen() const { return editorOpen_; }
    bool browserFreed() const { return browserFreed_; }
    bool terminated() const { return terminated_; }

    // The editor window's OpenEditor, when the driver has an editor.
    std::function<void()> onOpenEditor;

private:
    EffectLog log_;
    bool editorOpen_ = false;
    bool browserFreed_ = false;
    bool terminated_ = false;
};

} // namespace quendra

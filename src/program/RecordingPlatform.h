#pragma once

#include "form/Platform.h"
#include "program/EffectLog.h"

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
    void shellOpen(const std::string& file) override {
        log_.shell(file);
        if (onShellOpen)
            onShellOpen(file);
    }
    void navigate(const std::string& address) override { log_.navigate(address); }
    void openEditor() override {
        editorOpen_ = true;
        if (onOpenEditor)
            onOpenEditor();
    }
    void soundPlayed(const std::string& name) override { log_.sound(name); }
    void freeBrowser() override { browserFreed_ = true; }
    void terminate() override { terminated_ = true; }
    void setReadme(const RichText& text) override { readme_ = text; }
    // The print dialog confirms unless told otherwise; a confirmed print
    // goes to `onPrint` and is logged.
    bool printReadme(const RichText& text, const std::string& jobTitle) override {
        if (!printConfirms_)
            return false;
        if (onPrint)
            onPrint(text, jobTitle);
        log_.print(jobTitle);
        return true;
    }

    EffectLog& log() { return log_; }
    bool editorOpen() const { return editorOpen_; }
    bool browserFreed() const { return browserFreed_; }
    bool terminated() const { return terminated_; }
    const RichText& readme() const { return readme_; }
    void setPrintConfirms(bool confirms) { printConfirms_ = confirms; }

    std::function<void(const RichText& text, const std::string& jobTitle)> onPrint;

    // Told of each name the shell is asked to open.
    std::function<void(const std::string& file)> onShellOpen;

    // Told when the editor window would show.
    std::function<void()> onOpenEditor;

  private:
    EffectLog log_;
    bool editorOpen_ = false;
    bool browserFreed_ = false;
    bool terminated_ = false;
    RichText readme_;
    bool printConfirms_ = true;
};

} // namespace quendra

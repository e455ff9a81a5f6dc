#pragma once

#include "form/Platform.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

namespace quendra {

// The platform of the real window: message boxes and the caption here; the
// page view, the editor and the launcher are the window's parts and are
// reached through the hooks the window sets.
class QtPlatform : public Platform {
  public:
    void setWindow(QWidget* window) { window_ = window; }

    void showMessage(const std::string& text) override;
    void showError(const std::string& message) override;
    void setCaption(const std::string& text) override;
    void shellOpen(const std::string& file) override;
    void navigate(const std::string& address) override;
    void openEditor() override;
    void soundPlayed(const std::string&) override {}
    void freeBrowser() override;
    // Ends the application's event loops, a box's own included, once the
    // current event has been handled.
    void terminate() override;
    // Whether the program is ending: a stop during start-up, while a box's
    // loop ran, is found here before the main event loop starts.
    bool terminated() const { return terminated_; }
    void setReadme(const RichText& text) override;
    bool printReadme(const RichText& text, const std::string& jobTitle) override;

    std::function<void(const std::string&)> onShellOpen;
    std::function<void(const std::string&)> onNavigate;
    std::function<void()> onOpenEditor;
    std::function<void()> onFreeBrowser;
    std::function<void(const RichText&)> onSetReadme;
    std::function<bool(const RichText&, const std::string&)> onPrintReadme;

  private:
    void giveBackFocus();

    QPointer<QWidget> window_;
    bool terminated_ = false;
};

} // namespace quendra

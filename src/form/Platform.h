#pragma once

#include "formats/RichText.h"

#include <string>

namespace quendra {

// The side effects the core asks of the world outside it. The Qt front end
// does them for real; the script driver and the tests record them.
class Platform {
  public:
    virtual ~Platform() = default;

    // A modal message box with an OK button; returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // The application's default error box for an error that ended a handler.
    virtual void showError(const std::string& message) = 0;
    // The main window's title bar text.
    virtual void setCaption(const std::string& text) = 0;
    // The shell's open action on a name; the result is not reported.
    virtual void shellOpen(const std::string& file) = 0;
    // Sends the embedded page view to an address or a file path.
    virtual void navigate(const std::string& address) = 0;
    // Shows the disc data editor window as OpenEditor has left the editor
    // state (also when it failed half-way).
    virtual void openEditor() = 0;
    // A sound of the form's wave list was started.
    virtual void soundPlayed(const std::string& name) = 0;
    // Frees the embedded page view (shutdown).
    virtual void freeBrowser() = 0;
    // Asks the application to end once the current event has been handled.
    virtual void terminate() = 0;
    // The readme viewer `RichEdit1` shows `text`; an empty text clears it.
    virtual void setReadme(const RichText& text) = 0;
    // Runs the print dialog; when the user confirms, prints `text` (the
    // viewer's contents) under the print job title `jobTitle`. Answers
    // whether the user confirmed.
    virtual bool printReadme(const RichText& text, const std::string& jobTitle) = 0;
};

} // namespace quendra

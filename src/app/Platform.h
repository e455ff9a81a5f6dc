#pragma once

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
};

} // namespace quendra

#pragma once

#include "program/Script.h"

#include <QEvent>
#include <QObject>
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

namespace quendra {

class MainWindow;
class MenuProgram;

// Runs a driver script against the real window: pointer commands become real
// mouse events on the screen, frames are waited for as they are drawn, `wait`
// waits in real time and `shot` grabs the window from the display. Used by
// the end-to-end tests to look at the program as a user sees it.
class WindowScriptRunner : public QObject {
  public:
    WindowScriptRunner(MenuProgram& program, MainWindow& window,
                       std::vector<ScriptCommand> commands);

    // Starts once the event loop runs; `finished(status)` is called with 0
    // after the last command, or 2 with a message on stderr when one fails.
    void start(std::function<void(int status)> finished);

    // Counts the frames the window draws.
    void frameDrawn() { ++framesDrawn_; }

    // Runs the editor window's `editor ...` commands; `editor` is not
    // available without it.
    std::function<void(const ScriptCommand& command)> onEditor;

    // Notices the application quitting (the program ended itself), which
    // ends the script.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void runAll();
    void runOne(const ScriptCommand& command);
    void waitFrames(int64_t count);
    void waitMs(int64_t ms);
    // Asks for activation until the application is active; a few seconds
    // without it fail the command.
    void activate(const ScriptCommand& command);
    void sendMouse(QEvent::Type type, Qt::MouseButton button, QPoint client);
    // A press and release of the key that gives the command's virtual-key
    // code, sent to the main window.
    void sendKey(const ScriptCommand& command);
    // A press and release of the left button in the middle of a banner's view.
    void clickBanner(const ScriptCommand& command);

    MenuProgram& program_;
    MainWindow& window_;
    std::vector<ScriptCommand> commands_;
    std::function<void(int)> finished_;
    int64_t framesDrawn_ = 0;
    bool quitting_ = false;
    QPoint pointer_;
};

} // namespace quendra

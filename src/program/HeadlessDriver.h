#pragma once

#include "common/VirtualClock.h"
#include "program/Script.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quendra {

class TMainForm;

// Runs a driver script against the core with no window: a virtual clock
// drives every timer, so a run is exact and repeatable.
class HeadlessDriver {
  public:
    // `shot` writes the client area as a user sees it to a PNG file.
    HeadlessDriver(TMainForm& form, VirtualClock& clock, std::ostream& out, int fps,
                   std::function<void(const std::string& file)> shot);

    // Runs the commands in order. A command the program cannot carry out
    // throws ScriptError naming its line.
    void run(const std::vector<ScriptCommand>& commands);

    // The main window's key-down handler and the editor window's commands;
    // `key` and `editor` are not available without them.
    std::function<void(const ScriptCommand& command)> onKey;
    std::function<void(const ScriptCommand& command)> onEditor;

    // The screen's pointer handlers (any button acts the same); `move` and
    // `press` are not available without them.
    std::function<void(int32_t x, int32_t y)> onMouseMove;
    std::function<void()> onMouseDown;

    // The page view's before-navigation event for an address followed from
    // the page shown; `navigate` is not available without it.
    std::function<void(const std::string& url)> onNavigate;
    // Whether the program has asked to end: the commands after the one that
    // asked do not run, as the process would be gone.
    std::function<bool()> ended;

  private:
    void runOne(const ScriptCommand& command);
    void runFrames(int64_t count);
    void writeState(const ScriptCommand& command);

    TMainForm& form_;
    VirtualClock& clock_;
    std::ostream& out_;
    int fps_;
    std::function<void(const std::string&)> shot_;
    int64_t frameTimeCarry_ = 0;
};

} // namespace quendra

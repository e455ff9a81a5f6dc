#pragma once

#include "common/VirtualClock.h"
#include "program/Script.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quendra {

class MenuProgram;
class RecordingPlatform;

// Runs a driver script against the program with no window: a virtual clock
// drives every timer, so a run is exact and repeatable.
class HeadlessDriver {
  public:
    // `platform` is the program's, which tells whether it asked to end;
    // `shot` writes the client area as a user sees it to a PNG file.
    HeadlessDriver(MenuProgram& program, const RecordingPlatform& platform, VirtualClock& clock,
                   std::ostream& out, int fps, std::function<void(const std::string& file)> shot);

    // Runs the commands in order, none after the one that made the program
    // end, as the process would be gone. A command the program cannot carry
    // out throws ScriptError naming its line.
    void run(const std::vector<ScriptCommand>& commands);

  private:
    void runOne(const ScriptCommand& command);
    void runFrames(int64_t count);
    void writeState(const ScriptCommand& command);

    MenuProgram& program_;
    const RecordingPlatform& platform_;
    VirtualClock& clock_;
    std::ostream& out_;
    int fps_;
    std::function<void(const std::string&)> shot_;
    int64_t frameTimeCarry_ = 0;
};

} // namespace quendra

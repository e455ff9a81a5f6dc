#pragma once

#include "app/Script.h"
#include "common/VirtualClock.h"

#include <ostream>
#include <vector>

namespace quendra {

class TMainForm;

// Runs a driver script against the core with no window: a virtual clock
// drives every timer, so a run is exact and repeatable.
class HeadlessDriver {
public:
    HeadlessDriver(TMainForm& form, VirtualClock& clock, std::ostream& out);

    // Runs the commands in order. A command the program cannot carry out
    // throws ScriptError naming its line.
    void run(const std::vector<ScriptCommand>& commands);

private:
    void runOne(const ScriptCommand& command);
    void writeState(const ScriptCommand& command);

    TMainForm& form_;
    VirtualClock& clock_;
    std::ostream& out_;
};

} // namespace quendra

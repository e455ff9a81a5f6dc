#include "app/HeadlessDriver.h"

#include "app/MainForm.h"
#include "app/ScriptError.h"
#include "app/StateJson.h"

#include <fstream>

namespace quendra {

HeadlessDriver::HeadlessDriver(TMainForm& form, VirtualClock& clock, std::ostream& out)
    : form_(form), clock_(clock), out_(out) {}

void HeadlessDriver::run(const std::vector<ScriptCommand>& commands) {
    for (const auto& command : commands)
        runOne(command);
}

void HeadlessDriver::runOne(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::State:
        writeState(command);
        return;
    case Kind::Wait:
        clock_.advance(command.numbers.at(0));
        return;
    default:
        throw ScriptError(command.line, std::string("'") + commandName(command.kind) +
                                            "' is not available in this version");
    }
}

void HeadlessDriver::writeState(const ScriptCommand& command) {
    std::string json = screenStateJson(form_) + "\n";
    if (command.text.empty()) {
        out_ << json << std::flush;
        return;
    }
    std::ofstream file(command.text, std::ios::binary | std::ios::trunc);
    if (!(file << json))
        throw ScriptError(command.line, "cannot write " + command.text);
}

} // namespace quendra

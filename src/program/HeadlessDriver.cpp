#include "program/HeadlessDriver.h"

#include "form/MainForm.h"
#include "program/ScriptError.h"
#include "program/StateJson.h"

#include <fstream>

namespace quendra {

namespace {

// The banner control a script's `click` names; the parser lets only the
// three banner names through.
TGIFImage& bannerControl(TMainForm& form, const std::string& name) {
    if (name == "GIFImage1")
        return form.GIFImage1;
    if (name == "GIFImage2")
        return form.GIFImage2;
    return form.adbanner;
}

} // namespace

HeadlessDriver::HeadlessDriver(TMainForm& form, VirtualClock& clock, std::ostream& out, int fps,
                               std::function<void(const std::string&)> shot)
    : form_(form), clock_(clock), out_(out), fps_(fps > 0 ? fps : 60), shot_(std::move(shot)) {}

void HeadlessDriver::run(const std::vector<ScriptCommand>& commands) {
    for (const auto& command : commands) {
        if (ended && ended())
            return;
        runOne(command);
    }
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
    case Kind::Frames:
        runFrames(command.numbers.at(0));
        return;
    case Kind::Activate:
    case Kind::Deactivate:
        form_.setApplicationActive(command.kind == Kind::Activate);
        return;
    case Kind::Move:
        if (!onMouseMove)
            break;
        form_.handleEvent(
            [&] { onMouseMove(int32_t(command.numbers.at(0)), int32_t(command.numbers.at(1))); });
        return;
    case Kind::Press:
        if (!onMouseDown)
            break;
        form_.handleEvent([&] { onMouseDown(); });
        return;
    case Kind::Click:
        bannerControl(form_, command.word).Click();
        return;
    case Kind::Navigate:
        if (!onNavigate)
            break;
        form_.handleEvent([&] { onNavigate(command.text); });
        return;
    case Kind::Key:
        if (!onKey)
            break;
        form_.handleEvent([&] { onKey(command); });
        return;
    case Kind::Editor:
        if (!onEditor)
            break;
        onEditor(command);
        return;
    case Kind::Shot:
        try {
            shot_(command.text);
        } catch (const std::exception& e) {
            throw ScriptError(command.line, e.what());
        }
        return;
    default:
        break;
    }
    throw ScriptError(command.line, std::string("'") + commandName(command.kind) +
                                        "' is not available in this version");
}

void HeadlessDriver::runFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        // One frame period of 1000 / fps ms, the remainder carried over so
        // that no rounding drifts.
        frameTimeCarry_ += 1000;
        clock_.advance(frameTimeCarry_ / fps_);
        frameTimeCarry_ %= fps_;
        form_.idle(clock_.nowMs());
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

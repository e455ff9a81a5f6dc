#pragma once

#include "common/DiscFiles.h"
#include "common/VirtualClock.h"
#include "editor/Editor.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <sstream>
#include <string>
#include <vector>

namespace quendra::test {

// A front-end started on a small disc (no editor-station marker), with the
// editor not yet open. Blocks 1 .. slots - 1 are titles "Game n".
struct EditorFixture {
    explicit EditorFixture(int slots = 4)
        : disc(slots), platform(log), program(platform, clock, disc.files()) {
        program.windowShown();
    }
    EditorFixture(int slots, const std::vector<std::string>& discData)
        : disc(slots), platform(log), program(platform, clock, disc.files()) {
        disc.writeDiscData(discData);
        program.windowShown();
    }

    EditorState& editor() { return form.editor; }
    const std::vector<std::string>& lines() { return form.editor.source.lines(); }
    // The index of a line of the working list, -1 if it is not there.
    int32_t indexOf(const std::string& line) { return form.editor.source.FindLine(line); }
    // Selects the title-list row of block n, as a click does.
    void select(size_t row) {
        form.handleEvent([&] { featuresClick(form, row); });
    }
    // The whole new text of a field, then a key released in it.
    void type(EditorField field, const std::string& text) {
        form.editor.field(field).text = text;
        form.handleEvent([&] { FieldKeyUp(form, field); });
    }
    // A button's click handler, run as the form runs an event.
    void click(void (*handler)(TMainForm&)) {
        form.handleEvent([&] { handler(form); });
    }
    // A file of the disc, as it now is.
    std::string file(const std::string& relative) {
        return readFileBytes(disc.root() / relative, relative);
    }
    std::string takeLog() {
        std::string text = log.str();
        log.str("");
        return text;
    }

    TestDisc disc;
    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
};

// The same with the editor opened on it.
struct OpenedEditor : EditorFixture {
    explicit OpenedEditor(int slots = 4) : EditorFixture(slots) { open(); }
    OpenedEditor(int slots, const std::vector<std::string>& discData)
        : EditorFixture(slots, discData) {
        open();
    }
    void open() {
        form.handleEvent([this] { OpenEditor(form); });
    }
};

} // namespace quendra::test

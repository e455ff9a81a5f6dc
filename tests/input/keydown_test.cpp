/*
 * Checks key-down handling on a MenuProgram whose RecordingPlatform writes every effect to a text
 * log. Each key shows a box and adds one star to the caption. Alt with Down also shows the credits
 * and an "ARR" box, and opens the editor only when drive c: holds the editor-station marker. The
 * fixture sets the drive variable before it builds the program and removes it in its destructor,
 * so one fixture's setting does not carry into the next. Whether Alt was held is kept until the
 * next key and decides the caption that each activation sets.
 */
#include "common/VirtualClock.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace quendra;
using quendra::test::TestDisc;

namespace {

constexpr uint16_t kA = 'A';
// The log line written by the credits box.
const std::string kCredits = "msgbox \"Interface programming - Rinna Tovel\"\n";

// A started front-end whose drive c: is a folder of the disc, holding the
// editor-station marker only when asked.
struct KeyFixture {
    // platform writes to log, so log is declared before platform and already exists when
    // platform(log) is constructed.
    explicit KeyFixture(bool editorStation) : platform(log) {
        const auto driveC = disc.root() / "drive_c";
        if (editorStation)
            disc.writeFile("drive_c/editorstation.txt", "");
        ::setenv("QUENDRA_DRIVE_C", driveC.c_str(), 1);
        // The program is built only after the marker file and the variable are in place.
        program = std::make_unique<MenuProgram>(platform, clock, disc.files());
        form = &program->form();
        // Puts the editor's opening into the log, so tests can compare it in order with the boxes.
        platform.onOpenEditor = [this] { log << "editor opened\n"; };
        program->windowShown();
        // Drops everything that start-up logged, so each test sees only the output of its own
        // keys.
        log.str("");
    }
    ~KeyFixture() { ::unsetenv("QUENDRA_DRIVE_C"); }

    void key(uint16_t code, TShiftState shift = {}) { program->key(code, shift); }
    // Returns the log and clears it, so the next call shows only what happened since this one.
    std::string takeLog() {
        std::string text = log.str();
        log.str("");
        return text;
    }

    TestDisc disc;
    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    std::unique_ptr<MenuProgram> program;
    TMainForm* form = nullptr;
};

// Only the middle field is set, and the cases use it as Alt. The cases use the third field as
// Ctrl.
TShiftState alt() {
    return TShiftState{false, true, false};
}

} // namespace

TEST(FormKeyDown, EveryKeyShowsItsBoxAndMarksTheCaption) {
    KeyFixture f(false);
    f.key(kA);
    f.key('1');
    f.key(13);
    // Three keys add one star each, so the caption ends with three stars.
    EXPECT_EQ(f.takeLog(), "msgbox \"s\"\ncaption \"Quendra CDROM*\"\n"
                           "msgbox \"s\"\ncaption \"Quendra CDROM**\"\n"
                           "msgbox \"s\"\ncaption \"Quendra CDROM***\"\n");
    EXPECT_EQ(f.form->Caption(), "Quendra CDROM***");
}

TEST(FormKeyDown, AltDownShowsTheCreditsAndOpensNothingOffAnEditorStation) {
    KeyFixture f(false);
    f.key(VK_DOWN, alt());
    // On a station without the marker, the credits and "ARR" boxes appear with no "editor opened"
    // line after them.
    EXPECT_EQ(f.takeLog(),
              "msgbox \"s\"\ncaption \"Quendra CDROM*\"\n" + kCredits + "msgbox \"ARR\"\n");
    EXPECT_FALSE(f.platform.editorOpen());
    EXPECT_FALSE(f.form->editor.visible);
}

TEST(FormKeyDown, AltDownOpensTheEditorOnAnEditorStationEveryTime) {
    KeyFixture f(true);
    EXPECT_TRUE(f.form->editor.visible) << "start-up opened the editor";
    // Hides the editor that start-up opened, so the next Alt+Down must open it again.
    f.form->editor.visible = false; // and it was closed
    const std::string boxes = kCredits + "msgbox \"ARR\"\neditor opened\n";
    f.key(VK_DOWN, alt());
    EXPECT_EQ(f.takeLog(), "msgbox \"s\"\ncaption \"Quendra CDROM*\"\n" + boxes);
    EXPECT_TRUE(f.form->editor.visible);
    // Ctrl and Shift play no part.
    f.key(VK_DOWN, TShiftState{true, true, true});
    // With Ctrl and Shift also held, the same boxes and the editor line follow a second star.
    EXPECT_EQ(f.takeLog(), "msgbox \"s\"\ncaption \"Quendra CDROM**\"\n" + boxes);
}

TEST(FormKeyDown, OtherCombinationsShowOnlyTheirBoxAndRecordAlt) {
    const struct {
        const char* what;
        uint16_t key;
        TShiftState shift;
    } cases[] = {
        {"Down without Alt", VK_DOWN, {}},
        {"Ctrl + Down", VK_DOWN, {false, false, true}},
        {"Alt + A", kA, alt()},
        {"Alt on its own", 18, alt()},
        {"Alt + Up", 38, alt()},
        {"Alt + a key with no code of its own", 0, alt()},
    };
    for (const auto& c : cases) {
        // Each case gets a new fixture on an editor station, so the key combination alone decides
        // the outcome. None of these combinations may log more than the plain box and caption.
        KeyFixture f(true);
        f.key(c.key, c.shift);
        EXPECT_EQ(f.takeLog(), "msgbox \"s\"\ncaption \"Quendra CDROM*\"\n") << c.what;
        // altStartup follows the Alt flag of the key last pressed, whatever the key was.
        EXPECT_EQ(f.form->state.altStartup, c.shift.alt) << c.what;
    }
}

TEST(FormKeyDown, AltIsRememberedForActivationsUntilTheNextKey) {
    KeyFixture f(false);
    f.key(kA, alt());
    for (int i = 0; i < 2; ++i) {
        // Each activation while altStartup is set shows "ALT STARTUP", and deactivating does not
        // clear it.
        f.program->setApplicationActive(true);
        EXPECT_EQ(f.form->Caption(), "ALT STARTUP");
        f.program->setApplicationActive(false);
    }
    // A key pressed without Alt clears the flag, so the next activation restores the normal
    // caption.
    f.key(kA);
    f.program->setApplicationActive(true);
    EXPECT_EQ(f.form->Caption(), "Quendra CDROM");
}

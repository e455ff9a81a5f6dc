/*
 * Checks what a press does while a section's menu is open and the pointer is over one of its rows.
 * Chosen starts a form on the press disc, opens the section with one press and stores that press's
 * effects in opened. It then points at a row and presses again, so effects() afterwards holds only
 * the choice. A choice closes the menu with a klick sound. Depending on the section and the row,
 * it may also select a title, start a program or queue a page. A row whose caption is not in the
 * disc data only closes the menu.
 */
#include "InputFixture.h"
#include "PressDisc.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::StartedForm;
using quendra::test::TestDisc;

namespace {

// Opens a section's menu with a press on its button, then puts the pointer
// over `row` of it (or over no row, -1) and nothing else, and presses.
struct Chosen : StartedForm {
    // The comma expression writes the press disc before the base constructor receives the disc.
    Chosen(TestDisc& disc, const std::string& section, int32_t row, int32_t selectedSlot = 1)
        : StartedForm((test::writePressDisc(disc), disc)) {
        form.state.selectedSlot = selectedSlot;
        form.state.hoverKey = section;
        form.state.hoverTile = -1;
        press();
        // Stored apart, so the opening sound does not mix into the choice's effects.
        opened = effects();
        form.state.hoverKey = "none";
        // A row of -1 stands for the pointer over no row.
        form.state.menuHoverItem = row;
        press();
    }
    std::string opened;
};

TEST(MenuChoice, DemosRowSelectsItsTitle) {
    TestDisc disc(4);
    Chosen s(disc, "demos", 1, 1);
    EXPECT_EQ(s.effects(), "sound klick\n");
    // The demos menu holds "Game 1" and "Game 2" because title 3 is left out. Row 1 is therefore
    // title 2.
    EXPECT_EQ(s.form.state.selectedSlot, 2) << "\"Game 2\" follows *BEGIN2";
    EXPECT_EQ(s.form.state.shownSlot, 1);
    EXPECT_EQ(s.form.state.activeSection, "none");
    EXPECT_EQ(s.form.controls.menusource.rows.size(), 2u) << "a choice leaves the rows alone";
}

TEST(MenuChoice, TwoDigitBlockNumbers) {
    TestDisc disc(13);
    auto lines = TestDisc::discDataLines(13);
    // Marks titles 1 to 9 "no" on the fifth line after their markers, which leaves "Game 10" to
    // "Game 12" in the demos menu.
    for (int n = 1; n <= 9; ++n)
        *(std::find(lines.begin(), lines.end(), "*BEGIN" + std::to_string(n)) + 5) = "no";
    disc.writeDiscData(lines);
    StartedForm s(disc);
    s.form.state.hoverKey = "demos";
    s.form.state.hoverTile = -1;
    s.press();
    EXPECT_EQ(s.form.controls.menusource.rows,
              (std::vector<std::string>{"Game 10", "Game 11", "Game 12"}));
    s.form.state.menuHoverItem = 2;
    s.press();
    // Row 2 is "Game 12", so the whole number 12 after *BEGIN is read, not just its first digit.
    EXPECT_EQ(s.form.state.selectedSlot, 12);
}

TEST(MenuChoice, RowsThatCannotBeChosenOnlyCloseTheMenu) {
    TestDisc disc(4);
    struct Case {
        const char* section;
        int32_t row;
        const char* effects;
    } cases[] = {
        {"add-ons", 10, "sound klick\nshell \"addons\\a10.exe\"\n"},
        {"add-ons", 11, "sound klick\n"},
        {"add-ons", -1, "sound klick\n"},
        {"demos", 2, "sound klick\n"},
        {"support", 6, "sound klick\n"},
    };
    for (const Case& c : cases) {
        Chosen s(disc, c.section, c.row);
        EXPECT_EQ(s.effects(), c.effects) << c.section << " " << c.row;
        EXPECT_EQ(s.form.state.activeSection, "none");
        EXPECT_EQ(s.form.state.selectedSlot, 1);
        // Only add-on row 10 starts a program and counts as chosen. Row 11, demos row 2, support
        // row 6 and no row only close the menu, and shownSlot stays 0.
        const bool chosen = c.row == 10;
        EXPECT_EQ(s.form.state.shownSlot, chosen ? 1 : 0)
            << "only a chosen row shows the selection";
    }
}

TEST(MenuChoice, UtilityRowsStartTheirProgramAndReadTheLineAbove) {
    TestDisc disc(4);
    struct Case {
        int32_t row;
        const char* program;
        int32_t selectedSlot;
    } cases[] = {
        {0, "abc.exe", 1},  // above: the begin marker, neither 7 nor 8 long
        {1, "tool_12", 1},  // above: "abc.exe", 7 long, not a digit: unchanged
        {2, "setup_99", 2}, // above: "tool_12", 7 long: slot 2
        {3, "x", 1},        // above: "setup_99": 99 names no slot of the disc
    };
    // Every utility row starts its own program line as it stands. Only the line above it can
    // change selectedSlot.
    for (const Case& c : cases) {
        Chosen s(disc, "utility", c.row, 1);
        EXPECT_EQ(s.effects(), std::string("sound klick\nshell \"") + c.program + "\"\n");
        EXPECT_EQ(s.form.state.selectedSlot, c.selectedSlot) << c.row;
        EXPECT_EQ(s.form.state.shownSlot, 1) << c.row;
    }
}

TEST(MenuChoice, SupportAndMascotTargets) {
    TestDisc disc(4);
    // A relative page target is queued with this root text in front of it, so "engine\help.html"
    // becomes root + "engine\help.html".
    const std::string root = DiscPaths(disc.root()).currentDirectoryText();
    struct Case {
        const char* section;
        int32_t row;
        const char* effects;
        std::string pendingUrl;
    } cases[] = {
        {"support", 0, "sound klick\n", root + "engine\\help.html"},
        {"support", 1, "sound klick\n", "http://example.invalid/"},
        {"support", 2, "sound klick\nshell \"tools\\run.exe\"\n", ""},
        {"support", 3, "sound klick\n", ""},
        {"support", 4, "sound klick\n", root + "*Xab"},
        {"support", 5, "sound klick\n", ""},
        {"saffron", 0, "sound klick\n", root + "engine\\tapir.html"},
    };
    // "*X" targets start the rest of the line through the shell. Addresses are queued unchanged.
    // "showgame" and the empty target queue nothing. The short "*Xab" is queued as a page under
    // the root instead of being started.
    for (const Case& c : cases) {
        Chosen s(disc, c.section, c.row);
        EXPECT_EQ(s.effects(), c.effects) << c.section << " " << c.row;
        EXPECT_EQ(s.form.state.pendingUrl, c.pendingUrl) << c.row;
        const bool page = !c.pendingUrl.empty();
        EXPECT_EQ(s.form.state.navigatePending, page) << c.row;
        EXPECT_EQ(s.form.state.panelState, page ? 1 : 0) << c.row;
        EXPECT_EQ(s.form.state.selectedSlot, 1) << "support rows select nothing";
    }
}

TEST(MenuChoice, ProgramTargetsCancelAPendingPageAndPassLongNamesWhole) {
    TestDisc disc(4);
    auto lines = test::pressDiscLines();
    // A 130-character program name, expected to reach the shell in one piece.
    const std::string longName = "tools\\" + std::string(120, 'n') + ".exe";
    *(std::find(lines.begin(), lines.end(), "*Xtools\\run.exe")) = "*X" + longName;
    disc.writeDiscData(lines);
    StartedForm s(disc);
    // A page is already pending and the support menu holds only "Run tool", so the press chooses
    // that row directly.
    s.form.state.navigatePending = true;
    s.form.state.activeSection = "support";
    s.form.controls.menusource.rows = {"Run tool"};
    s.form.state.hoverKey = "none";
    s.form.state.hoverTile = -1;
    s.form.state.menuHoverItem = 0;
    s.press();
    EXPECT_EQ(s.effects(), "sound klick\nshell \"" + longName + "\"\n");
    // Starting a program clears the pending page.
    EXPECT_FALSE(s.form.state.navigatePending);
}

TEST(MenuChoice, CaptionNotInTheDiscDataDoesNothing) {
    TestDisc disc(4);
    StartedForm s((test::writePressDisc(disc), disc));
    s.form.state.activeSection = "support";
    s.form.controls.menusource.rows = {"Renamed caption"};
    s.form.state.hoverKey = "none";
    s.form.state.hoverTile = -1;
    s.form.state.menuHoverItem = 0;
    // The row's caption matches no caption in the disc data, so the press only sounds a klick and
    // closes the menu.
    s.press();
    EXPECT_EQ(s.effects(), "sound klick\n");
    EXPECT_FALSE(s.form.state.navigatePending);
    EXPECT_EQ(s.form.state.activeSection, "none");
}

} // namespace

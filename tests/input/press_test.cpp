/*
 * Checks single presses on hot zones. The pointer is placed by setting hoverKey and hoverTile
 * directly rather than by movement. Pressed starts a form on the press disc. Section keys fill the
 * menu rows and open that section. The database key starts its program instead, and the action
 * pictures install, show or print the chosen title. A press anywhere else hides the readme panel,
 * empties the menu and moves the page view off the surface. A second press without a movement goes
 * through the menu choice and does not repeat the action.
 */
#include "InputFixture.h"
#include "PressDisc.h"
#include "formats/Rtf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quendra;
using quendra::test::StartedForm;
using quendra::test::TestDisc;

namespace {

using Rows = std::vector<std::string>;

// The pointer over a hot zone (or "none") and over no tile.
void hover(StartedForm& s, const std::string& key) {
    s.form.state.hoverKey = key;
    // hoverTile -1 stops a tile from taking the press away from the zone.
    s.form.state.hoverTile = -1;
}

struct Pressed : StartedForm {
    // The comma expression writes the press disc before the base constructor receives the disc.
    explicit Pressed(TestDisc& disc) : StartedForm((test::writePressDisc(disc), disc)) {}
};

TEST(Press, SectionKeysOpenTheirMenusWithTheirRows) {
    TestDisc disc(4);
    struct Case {
        const char* key;
        Rows rows;
        const char* effects;
    } cases[] = {
        {"demos", {"Game 1", "Game 2"}, "sound rollover\n"},
        {"utility", {"Zip tool", "Viewer", "Patcher", "Last"}, "sound rollover\n"},
        {"add-ons",
         {"Addon 0", "Addon 1", "Addon 2", "Addon 3", "Addon 4", "Addon 5", "Addon 6", "Addon 7",
          "Addon 8", "Addon 9", "Addon 10", "Addon 11"},
         "sound rollover\n"},
        {"support",
         {"Help page", "Web site", "Run tool", "Play", "Short", "Empty"},
         "sound rollover\n"},
        {"saffron", {"Tapir page"}, "sound rollover\n"},
        {"database", {}, "sound rollover\nshell \"Databases/Databases.exe\"\n"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        Pressed s(disc);
        // A stale row, so each case shows that the press replaces the rows or clears them.
        s.form.controls.menusource.rows = {"left over"};
        hover(s, c.key);
        s.press();
        EXPECT_EQ(s.effects(), c.effects) << c.key;
        EXPECT_EQ(s.form.controls.menusource.rows, c.rows) << c.key;
        // Only a key that yields rows opens its section. The database key sounds and starts its
        // program but leaves activeSection "none".
        const bool opens = c.rows.size() > 0;
        EXPECT_EQ(s.form.state.activeSection, opens ? c.key : "none") << c.key;
    }
}

TEST(Press, HotZoneOutcomes) {
    TestDisc disc(4);
    struct Case {
        const char* what;
        std::function<void(StartedForm&)> before;
        const char* effects;
        std::function<void(StartedForm&)> after;
    } cases[] = {
        {"install starts the selected title's program",
         [](StartedForm& s) {
             hover(s, "*installnow");
             // Title 2's install press starts "GAME2\SETUP.EXE" and leaves activeSection set to
             // the install key. For title 3, the fifth line after *BEGIN3, which holds "no", goes
             // to the shell as it stands.
             s.form.state.selectedSlot = 2;
         },
         "sound rollover\nshell \"GAME2\\SETUP.EXE\"\n",
         [](StartedForm& s) {
             EXPECT_EQ(s.form.state.activeSection, "*installnow");
             EXPECT_EQ(s.form.state.pendingCommand, "");
         }},
        {"install passes \"no\" on",
         [](StartedForm& s) {
             hover(s, "*installnow");
             s.form.state.selectedSlot = 3;
         },
         "sound rollover\nshell \"no\"\n", [](StartedForm&) {}},
        {"a tile selects its slot",
         [](StartedForm& s) {
             hover(s, "none");
             // Tile 3 takes precedence over the "none" key: it selects slot 3 and hides the readme
             // panel.
             s.form.state.hoverTile = 3;
             s.form.controls.Panel4.visible = true;
         },
         "sound rollover\n",
         [](StartedForm& s) {
             EXPECT_EQ(s.form.state.selectedSlot, 3);
             EXPECT_FALSE(s.form.controls.Panel4.visible);
             EXPECT_EQ(s.form.state.activeSection, "none");
         }},
        {"elsewhere hides the readme and empties the menu rows",
         [](StartedForm& s) {
             hover(s, "none");
             s.form.controls.Panel4.visible = true;
             s.form.controls.menusource.rows = {"stale"};
         },
         "",
         [](StartedForm& s) {
             EXPECT_FALSE(s.form.controls.Panel4.visible);
             EXPECT_TRUE(s.form.controls.menusource.rows.empty());
             EXPECT_EQ(s.form.state.selectedSlot, 0);
         }},
        {"before the first movement the empty key still sounds",
         [](StartedForm& s) { s.form.state.hoverTile = -1; }, "sound rollover\n",
         [](StartedForm&) {}},
        {"the page view is taken off first",
         [](StartedForm& s) {
             hover(s, "none");
             // A page view at Left -3 ends up at 803, while one already at 800 is not moved. The
             // view is taken off before the rest of the press is handled.
             s.form.controls.WebBrowser1.Left = -3;
         },
         "", [](StartedForm& s) { EXPECT_EQ(s.form.controls.WebBrowser1.Left, 803); }},
        {"a page view already off stays where it is", [](StartedForm& s) { hover(s, "none"); }, "",
         [](StartedForm& s) { EXPECT_EQ(s.form.controls.WebBrowser1.Left, 800); }},
        {"exit shuts down after the rest of the handler",
         [](StartedForm& s) {
             hover(s, "exit");
             s.form.controls.menusource.rows = {"stale"};
         },
         "sound rollover\n",
         [](StartedForm& s) {
             // The menu rows are still emptied on exit, so the shutdown steps run after the rest
             // of the handler: the program terminates, the browser is freed and both timers stop.
             EXPECT_TRUE(s.form.controls.menusource.rows.empty());
             EXPECT_TRUE(s.platform.terminated());
             EXPECT_TRUE(s.platform.browserFreed());
             EXPECT_FALSE(s.form.DXTimer.Enabled());
             EXPECT_FALSE(s.form.bannerpush.Enabled());
         }},
    };
    for (const Case& c : cases) {
        Pressed s(disc);
        c.before(s);
        s.press();
        EXPECT_EQ(s.effects(), c.effects) << c.what;
        // Labels any failure in the after checks with the case's description.
        SCOPED_TRACE(c.what);
        c.after(s);
    }
}

TEST(Press, SecondInstallPressStartsThePatchUnderExes) {
    TestDisc disc(4);
    Pressed s(disc);
    hover(s, "*installnow");
    s.form.state.selectedSlot = 2;
    s.press();
    // The first press starts setup and leaves the install key active. The second goes through the
    // menu choice with a klick and starts the patch line set under *BEGIN2 with "Exes/" in front
    // of it.
    s.press();
    EXPECT_EQ(s.effects(), "sound rollover\nshell \"GAME2\\SETUP.EXE\"\n"
                           "sound rollover\nsound klick\nshell \"Exes/patch2.exe\"\n");
    EXPECT_EQ(s.form.state.activeSection, "none");
    EXPECT_EQ(s.form.state.pendingCommand, "");
}

TEST(Press, ViewReadme) {
    TestDisc disc(4);
    struct Case {
        int32_t shownSlot;
        bool panelBefore, panelAfter;
        const char* text;
    } cases[] = {
        {1, false, true, "Star Courier\nSecond\n"},
        {3, false, true, "Plain readme\nline two\n"},
        {2, false, false, ""},
        {2, true, true, ""},
    };
    for (const Case& c : cases) {
        Pressed s(disc);
        s.platform.setReadme(parsePlainText("old contents"));
        hover(s, "*viewreadme");
        // The readme follows shownSlot, not selectedSlot, which is always 1 here. Slot 1 has a
        // rich-text readme, slot 3 a plain one, and slot 2 none.
        s.form.state.shownSlot = c.shownSlot;
        s.form.state.selectedSlot = 1;
        s.form.controls.Panel4.visible = c.panelBefore;
        s.press();
        EXPECT_EQ(s.effects(), "sound rollover\n");
        EXPECT_EQ(s.form.controls.Panel4.visible, c.panelAfter) << c.shownSlot;
        // Without a readme, the old viewer text is cleared but the panel keeps whatever visibility
        // it had.
        EXPECT_EQ(s.platform.readme().plainText(), c.text) << c.shownSlot;
        EXPECT_EQ(s.platform.readme().defaultPointSize, 9);
        EXPECT_EQ(s.form.state.activeSection, "*viewreadme");

        // A second press without moving goes through the menu choice and
        // does not repeat the action.
        s.press();
        // The second press plays rollover then klick, closes the section and leaves the panel as
        // the first press set it.
        EXPECT_EQ(s.effects(), "sound rollover\nsound klick\n");
        EXPECT_EQ(s.form.controls.Panel4.visible, c.panelAfter);
        EXPECT_EQ(s.form.state.activeSection, "none");
    }
}

TEST(Press, PrintReadme) {
    TestDisc disc(4);
    struct Case {
        const char* what;
        int32_t shownSlot;
        bool confirms;
        const char* effects;
        bool panelAfter;
    } cases[] = {
        {"confirmed", 1, true, "sound rollover\nprint \"readme1.rtf\"\n", true},
        {"cancelled", 1, false, "sound rollover\n", true},
        {"no readme, no dialog", 2, true, "sound rollover\n", false},
    };
    for (const Case& c : cases) {
        Pressed s(disc);
        RichText printed;
        // Captures what is printed, so the printed text can be compared with the viewer's
        // contents.
        s.platform.onPrint = [&](const RichText& text, const std::string&) { printed = text; };
        s.platform.setPrintConfirms(c.confirms);
        hover(s, "*printreadme");
        s.form.state.shownSlot = c.shownSlot;
        s.form.controls.Panel4.visible = true;
        s.press();
        // A confirmed dialog logs a print of the title's readme. A cancelled one logs nothing.
        // Slot 2 has no readme, so no dialog is shown and the panel is hidden.
        EXPECT_EQ(s.effects(), c.effects) << c.what;
        EXPECT_EQ(s.form.controls.Panel4.visible, c.panelAfter) << c.what;
        EXPECT_EQ(s.form.state.activeSection, "*printreadme") << c.what;
        if (c.confirms && c.panelAfter) {
            EXPECT_EQ(printed, s.platform.readme()) << "the viewer's contents are printed";
            ASSERT_FALSE(printed.paragraphs.empty());
            // "Star" in README1.RTF is inside a bold group, so the first printed run keeps its
            // bold format.
            EXPECT_TRUE(printed.paragraphs[0].runs[0].format.bold);
        }
    }
}

} // namespace

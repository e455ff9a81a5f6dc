/*
 * Checks the section buttons along the top and their drop-down menu: the outline and blue glow of
 * the hovered or active button, the box growing one line per frame and shrinking two, the cut of
 * long rows, and when leaving the button closes the menu. IdleScreen starts from the feature panel
 * at rest with transparent top panels. Its open stands in for a button press by setting the
 * hovered key, the active section and the rows. Pixels are probed against the frame and background
 * colours, with withGlow adding 0x80 to the blue channel.
 */
#include "MenuScreen.h"

#include "form/FormFonts.h"
#include "form/SectionKeys.h"

#include <functional>
#include <vector>

using namespace quendra;
using namespace quendra::test;

namespace {

// The feature panel at rest, top panels transparent so that the buttons'
// outline and glow show on the background.
struct MenuDisc : TestDisc {
    MenuDisc() { makeTopPanelsTransparent(*this); }
};
struct IdleScreen {
    IdleScreen() : m(disc) { m.framesUntilIdle(); }
    ScreenState& st() { return m.st(); }
    // A press on a section button and the rows it fills in, as the press
    // handler leaves them.
    void open(const std::string& section, std::vector<std::string> rows) {
        st().hoverKey = section;
        st().activeSection = section;
        m.form.controls.menusource.rows = std::move(rows);
    }
    void pointAt(int32_t x, int32_t y) {
        st().mouseX = x;
        st().mouseY = y;
    }
    const TDrawSurface& back() const { return m.form.DxDraw.BackBuffer(); }
    MenuDisc disc;
    MenuScreen m;
};

TEST(SectionMenu, HoveredButtonGetsAnOutlineAndABlueGlowUnlessSuppressed) {
    struct Case {
        const char* what;
        std::function<void(ScreenState&)> setUp;
        Pixel corner, inside;
    } cases[] = {
        {"hovered", [](ScreenState&) {}, withGlow(kFrame), withGlow(kBackground)},
        {"second disc", [](ScreenState& st) { st.discTwo = true; }, kBackground, kBackground},
        {"panel moving", [](ScreenState& st) { st.selectedSlot = 2; }, withGlow(kBackground),
         withGlow(kBackground)},
        {"action button hovered", [](ScreenState& st) { st.hoverKey = "*installnow"; }, kBackground,
         kBackground},
        {"nothing hovered", [](ScreenState& st) { st.hoverKey = "none"; }, kBackground,
         kBackground},
    };
    // Each case starts from a fresh screen hovering demos. A second disc shows neither outline nor
    // glow, a moving panel keeps the glow without the outline, and a hover key of an action button
    // or "none" draws nothing.
    for (const Case& c : cases) {
        IdleScreen s;
        s.st().hoverKey = "demos";
        c.setUp(s.st());
        s.m.frames();
        // Demos: 327, 17, 142 wide, down to 51.
        EXPECT_EQ(s.m.at(327, 17), c.corner) << c.what;
        EXPECT_EQ(s.m.at(340, 50), c.corner) << c.what;
        EXPECT_EQ(s.m.at(400, 30), c.inside) << c.what;
        // One column left of the button and the row at its bottom edge stay plain, so the button
        // covers the columns from 327 and rows 17 to 50.
        EXPECT_EQ(s.m.at(326, 30), kBackground) << c.what;
        EXPECT_EQ(s.m.at(400, 51), kBackground) << c.what;
    }
}

TEST(SectionMenu, TheActiveSectionsGlowWinsOverTheHoveredButton) {
    IdleScreen s;
    s.open("support", {"One"});
    s.st().hoverKey = "saffron";
    s.pointAt(500, 60);
    // Support is the active section and saffron is only hovered, so only support glows.
    s.m.frames();
    EXPECT_EQ(s.m.at(500, 60), withGlow(kBackground)) << "support";
    EXPECT_EQ(s.m.at(700, 60), kBackground) << "saffron";
}

TEST(SectionMenu, DropDownGrowsByOneLinePerFrameUntilEveryRowFits) {
    IdleScreen s;
    s.open("demos", {"Game 1", "Game 2", "Game 3"});
    s.st().menuHoverItem = 1;
    s.pointAt(400, 30);
    std::vector<int32_t> heights, lefts;
    // menusource stays off screen at x 801 until the box holds every row, and then moves to the
    // button's left edge plus 5.
    for (int i = 0; i < 5; ++i) {
        s.m.frames();
        heights.push_back(s.st().menuHeight);
        lefts.push_back(s.m.form.controls.menusource.Left);
    }
    // Three rows need 3 x 9 1/3 = 28 pixels: 27 is not enough.
    EXPECT_EQ(heights, (std::vector<int32_t>{9, 18, 27, 36, 36}));
    EXPECT_EQ(lefts, (std::vector<int32_t>{801, 801, 801, 801, 332}));
    const auto& menusource = s.m.form.controls.menusource;
    EXPECT_EQ((std::tuple{menusource.Top, menusource.Width}), (std::tuple{51, 142}));

    // The box's frame covers 327 to 468 by 51 to 86; the rows are 9 apart from 51, with the
    // hovered row 1 in orange.
    EXPECT_EQ(s.m.at(327, 51), kFrame);
    EXPECT_EQ(s.m.at(468, 86), kFrame);
    EXPECT_EQ(s.m.at(400, 87), kBackground);
    TFont row = menusourceFont();
    row.Color = clWhite;
    EXPECT_TRUE(textAt(s.back(), 332, 51, "Game 1", row, kFrame, 0, Compare::Glyphs));
    EXPECT_TRUE(textAt(s.back(), 332, 69, "Game 3", row, kFrame, 0, Compare::Glyphs));
    row.Color = clMenuOrange;
    EXPECT_TRUE(textAt(s.back(), 332, 60, "Game 2", row, kFrame, 0, Compare::Glyphs));
}

TEST(SectionMenu, RowsAreCutAfter33CharactersForDemosAnd34ForTheOthers) {
    // The text is 32 narrow letters then ABCDEF, so a cut at 33 keeps "A" and a cut at 34 keeps
    // "AB"; the 20 extra columns of the check catch any letter past the cut.
    const std::string text = std::string(32, 'i') + "ABCDEF";
    for (auto [section, cut] :
         {std::pair{"demos", 33}, std::pair{"support", 34}, std::pair{"utility", 34}}) {
        IdleScreen s;
        s.open(section, {text});
        // With no hovered row, every row is drawn white.
        s.st().menuHoverItem = -1;
        const SectionRect r = sectionRect(*findSectionButton(section));
        s.pointAt(r.left + 10, r.top + 10);
        s.m.frames(3);
        ASSERT_EQ(s.m.form.controls.menusource.Left, r.left + 5) << section;
        TFont row = menusourceFont();
        row.Color = clWhite;
        EXPECT_TRUE(
            textAt(s.back(), r.left + 5, r.bottom, text.substr(0, size_t(cut)), row, kFrame, 20))
            << section;
    }
}

TEST(SectionMenu, LeavingTheButtonAndItsBoxClosesTheMenuThatFrame) {
    // The open demos box spans 327..469 by 17..51+36, bounds included.
    struct Case {
        int32_t x, y;
        bool staysOpen;
    } cases[] = {{327, 17, true},  {469, 87, true},  {400, 60, true}, {470, 60, false},
                 {400, 88, false}, {326, 30, false}, {400, 16, false}};
    // Points on the box's edges keep the menu open, and one past any edge closes it; each case
    // first opens a fresh screen for five frames.
    for (const Case& c : cases) {
        IdleScreen s;
        s.open("demos", {"Game 1", "Game 2", "Game 3"});
        s.pointAt(400, 30);
        s.m.frames(5);
        s.pointAt(c.x, c.y);
        s.m.frames();
        EXPECT_EQ(s.st().activeSection, c.staysOpen ? "demos" : "none") << c.x << "," << c.y;
        EXPECT_EQ(s.m.at(400, 86), kFrame) << "the box is still drawn in that frame";
    }
}

TEST(SectionMenu, ClosedMenuShrinksTwoLinesPerFrameUnderTheLastButton) {
    IdleScreen s;
    s.open("utility", {"A", "B", "C", "D"});
    s.pointAt(350, 60);
    // Four rows need 4 x 9 1/3 = 37 pixels, so the box stops at 45.
    s.m.frames(6);
    ASSERT_EQ(s.st().menuHeight, 45);
    s.st().hoverKey = "none";
    s.pointAt(350, 300);
    // This frame closes the section; the shrinking starts with the next frame.
    s.m.frames();
    ASSERT_EQ(s.st().activeSection, "none");

    std::vector<int32_t> heights;
    for (int i = 0; i < 3; ++i) {
        s.m.frames();
        heights.push_back(s.st().menuHeight);
        if (i == 0) {
            // Utilities: 327, 50, 117 wide, its box from row 86.
            EXPECT_EQ(s.m.at(327, 86 + 26), kFrame);
            EXPECT_EQ(s.m.at(443, 86), kFrame);
            EXPECT_EQ(s.m.at(400, 86 + 27), kBackground);
            EXPECT_EQ(s.m.form.controls.menusource.Left, 801);
        }
    }
    EXPECT_EQ(heights, (std::vector<int32_t>{27, 9, 9})) << "stops at one line";

    // The next opening starts from there.
    s.open("utility", {"A", "B", "C", "D"});
    s.pointAt(350, 60);
    // Reopening grows one line from 9, to 18.
    s.m.frames();
    EXPECT_EQ(s.st().menuHeight, 18);
}

TEST(SectionMenu, SecondDiscMenusStillOpen) {
    IdleScreen s;
    s.st().discTwo = true;
    s.open("add-ons", {"Tool"});
    s.pointAt(500, 30);
    s.m.frames(3);
    // On the second disc the menu still opens for add-ons, with its box at 474 and no glow on the
    // button.
    EXPECT_EQ(s.m.form.controls.menusource.Left, 474);
    EXPECT_EQ(s.m.at(500, 55), kFrame);
    EXPECT_EQ(s.m.at(500, 30), kBackground) << "no glow";
}

} // namespace

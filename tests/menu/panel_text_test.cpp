/*
 * Checks the texts and pictures drawn on an open panel: the feature panel's lines, a title's
 * requirement and tech-support lines, the action pictures and the large title. Each text is
 * compared pixel by pixel with the same text drawn alone over the background. TextDisc shrinks the
 * install picture to 10 by 10 so that it covers nothing from column 110 on. ShownScreen brings the
 * chosen slot's panel to rest at 106 before any probing. Text rows are placed from the panel's y,
 * so the same offsets hold while the panel moves.
 */
#include "MenuScreen.h"

#include "form/FormFonts.h"

#include <vector>

using namespace quendra;
using namespace quendra::test;

namespace {

// The test disc with a small install picture, so that it covers none of the
// panel texts from column 110 on.
struct TextDisc : TestDisc {
    // The item list replaces the disc's panels.dxg, and the given disc data lines are written
    // after it, so a test can alter a title's lines.
    explicit TextDisc(std::vector<std::string> lines = discDataLines(4)) {
        writeImageList(
            "engine/images/panels.dxg",
            {item("slidething", 800, 4, 0x00FF00), item("installnow", 10, 10, 0x0000FF),
             item("installnowB", 10, 10, 0x000080), item("viewreadme", 50, 80, 0x00FFFF),
             item("viewreadmeB", 50, 80, 0x008080), item("printreadme", 40, 70, 0xFF00FF),
             item("printreadmeB", 40, 70, 0x800080), item("PANEL_DEM", 200, 120, 0x605040),
             item("PANEL_INFO", 230, 70, 0x303030), item("PANEL_TOP2", 800, 106, 0x101010),
             item("PANEL_BOT2", 800, 34, 0x202020)});
        writeDiscData(lines);
    }
};

// The screen with `slot`'s panel open at y 106.
struct ShownScreen {
    explicit ShownScreen(int32_t slot, std::vector<std::string> lines = TestDisc::discDataLines(4))
        : disc(std::move(lines)), m(disc) {
        m.framesUntilIdle();
        // For slot 0 the first opening is enough; any other slot is selected, after which the
        // feature panel closes and that slot's panel opens.
        if (slot != 0) {
            m.st().selectedSlot = slot;
            m.frames();
            m.framesUntilIdle();
        }
    }
    const TDrawSurface& back() const { return m.form.DxDraw.BackBuffer(); }
    TextDisc disc;
    MenuScreen m;
};

// Panel lines use the source font at size 11 with the given style and colour.
TFont panelFont(TFontStyles style, TColor color) {
    return fontOf(sourceFont(), 11, style, color);
}
TFont titleFont(int32_t size) {
    return fontOf(memo1Font(), size, {fsBold}, clMenuOrange);
}

constexpr int32_t kOpenY = 106;

TEST(PanelText, FeaturePanelShowsItsLinesBoldItalicWithGrowingSpacingAndNothingElse) {
    ShownScreen s(0);
    ASSERT_EQ(s.m.st().panelSprites[0].y, kOpenY);
    const TFont lineFont = panelFont({fsBold, fsItalic}, clWhite);
    // Lines +3 to +5 of the feature block, 15 pixels apart plus 3, 7, 11.
    EXPECT_TRUE(textAt(s.back(), 110, kOpenY + 12 + 3 + 10 * 15, "Feature line one", lineFont,
                       kBackground));
    EXPECT_TRUE(textAt(s.back(), 110, kOpenY + 12 + 7 + 11 * 15, "Feature line two", lineFont,
                       kBackground));
    EXPECT_TRUE(textAt(s.back(), 110, kOpenY + 12 + 11 + 12 * 15, "Feature line three", lineFont,
                       kBackground));
    // No tech-support line, and only the install picture hangs from it.
    EXPECT_EQ(s.m.count({110, kOpenY + 135, 430, kOpenY + 135 + 17}, kBackground), 320 * 17);
    EXPECT_EQ(s.m.at(750, 200), ColorMatch(RGB(40, 80, 160))) << "the panel, no view picture";
    // At (25, 255) the install button, placed at 106 + 148, shows the installnowB colour.
    EXPECT_EQ(s.m.at(25, kOpenY + 149), ColorMatch(0x000080));
}

TEST(PanelText, TextsOfTheVeryFirstFrameHaveAClearBackground) {
    TextDisc disc;
    makeTopPanelsTransparent(disc);
    MenuScreen m(disc);
    m.frames();
    const int32_t y = m.st().panelSprites[0].y;
    // On the first frame the panel is at -103, so the line is at -103 + 12 + 3 + 150 = 62, drawn
    // over the transparent top panels.
    ASSERT_EQ(y, -103);
    EXPECT_TRUE(textAt(m.form.DxDraw.BackBuffer(), 110, y + 12 + 3 + 10 * 15, "Feature line one",
                       panelFont({fsBold, fsItalic}, clWhite), kBackground));
}

TEST(PanelText, TitlePanelShowsRequirementsTechSupportAndActionPictures) {
    ShownScreen s(2);
    const ScreenState& st = s.m.st();
    ASSERT_EQ(st.panelSprites[2].y, kOpenY);
    ASSERT_FALSE(st.labelsHidden);
    // The requirements row is at 106 + 12 + 150 = 268, with its label at column 110 and its value
    // at 275; the rows after it add 3 and then 7, as on the feature panel.
    const int32_t y0 = kOpenY + 12 + 10 * 15;
    EXPECT_TRUE(textAt(s.back(), 110, y0, "System requirements:",
                       panelFont({fsBold, fsItalic}, clMenuOrange), kBackground));
    EXPECT_TRUE(textAt(s.back(), 275, y0, "Windows 95", panelFont({fsBold}, clWhite), kBackground));
    EXPECT_TRUE(textAt(s.back(), 110, kOpenY + 12 + 3 + 11 * 15, "Pentium 133",
                       panelFont({fsBold}, clWhite), kBackground));
    EXPECT_TRUE(textAt(s.back(), 110, kOpenY + 12 + 7 + 12 * 15, "16MB RAM",
                       panelFont({fsBold}, clWhite), kBackground));

    // The tech-support row lies 124 + 11 below the panel, at row 241.
    const int32_t ySupport = kOpenY + 124 + 11;
    EXPECT_TRUE(textAt(s.back(), 110, ySupport,
                       "Tech support:", panelFont({fsBold, fsItalic}, clMenuOrange), kBackground));
    EXPECT_TRUE(
        textAt(s.back(), 215, ySupport, "support 2", panelFont({fsBold}, clWhite), kBackground));

    // The view button at 106 + 61 and the print button at 106 + 157 cover rows 200 and 300 with
    // their B colours.
    EXPECT_EQ(s.m.at(750, 200), ColorMatch(0x008080)) << "view picture";
    EXPECT_EQ(s.m.at(750, 300), ColorMatch(0x800080)) << "print picture";
}

TEST(PanelText, TechSupportLineWaitsForTheFirstFinishedClosing) {
    ShownScreen s(2);
    // Setting labelsHidden again hides the tech-support line on the next frame, even though the
    // panel is open.
    s.m.st().labelsHidden = true;
    s.m.frames();
    const int32_t ySupport = kOpenY + 124 + 11;
    EXPECT_EQ(s.m.count({110, ySupport, 430, ySupport + 17}, kBackground), 320 * 17);
}

TEST(PanelText, DuringAClosingTheOldTitlesTextsMoveUpWithItsPanel) {
    ShownScreen s(2);
    s.m.st().selectedSlot = 3;
    s.m.frames(3);
    // Two moving frames after the first one put slot 2 at 106 - 40 = 66, and its texts keep the
    // same offsets from it.
    const int32_t y = s.m.st().panelSprites[2].y;
    ASSERT_EQ(y, kOpenY - 40);
    EXPECT_TRUE(textAt(s.back(), 215, y + 124 + 11, "support 2", panelFont({fsBold}, clWhite),
                       kBackground));
    EXPECT_TRUE(textAt(s.back(), 275, y + 12 + 150, "Windows 95", panelFont({fsBold}, clWhite),
                       kBackground));
}

TEST(PanelText, LargeTitleHasOneLineOnlyForAnExactNo) {
    struct Case {
        const char* what;
        int32_t slot;
        std::string first, second;
        int32_t size;
        bool twoLines;
    } cases[] = {
        {"feature, no", 0, "Star", "no", 40, false},
        {"feature, two lines", 0, "Star", "Wars", 33, true},
        {"title, no", 2, "Comet", "no", 37, false},
        {"title, No", 2, "Comet", "No", 33, true},
        {"title, NO", 2, "Comet", "NO", 33, true},
    };
    // Only a second line equal to "no" gives a single line at the larger size (40 for the feature,
    // 37 for a title); "No" and "NO" count as text and give two lines at 33.
    for (const Case& c : cases) {
        auto lines = TestDisc::discDataLines(4);
        const auto begin = size_t(DiscDataList(lines).FindLine("*BEGIN" + std::to_string(c.slot)));
        // The feature block's title starts one line after *BEGIN0, while a title block's starts
        // six lines after its *BEGIN line.
        const size_t offset = c.slot == 0 ? 1 : 6;
        lines[begin + offset] = c.first;
        lines[begin + offset + 1] = c.second;
        ShownScreen s(c.slot, lines);
        if (c.twoLines) {
            // Two-line titles are checked on their glyph pixels only, at 34 and 76 rows below the
            // panel.
            EXPECT_TRUE(textAt(s.back(), 0, kOpenY + 34, c.first, titleFont(c.size), kBackground, 0,
                               Compare::Glyphs))
                << c.what;
            EXPECT_TRUE(textAt(s.back(), 0, kOpenY + 76, c.second, titleFont(c.size), kBackground,
                               0, Compare::Glyphs))
                << c.what;
        } else {
            EXPECT_TRUE(textAt(s.back(), 0, kOpenY + 48, c.first, titleFont(c.size), kBackground))
                << c.what;
            // The single line at 48 rows below the panel leaves the ten rows above it blank across
            // 300 columns.
            EXPECT_EQ(s.m.count({0, kOpenY + 38, 300, kOpenY + 48}, kBackground), 300 * 10)
                << c.what << ": nothing above the one line";
        }
    }
}

} // namespace

/*
 * Tests how the title panels move between slots. Each frame moves a panel 20 pixels: an opening
 * runs from -123 down to rest at 106, and a closing runs up to -125. A new selection is opened
 * only after the shown panel has finished closing. OpenScreen starts each case with the feature
 * panel at rest and the effect log empty, and framesWhileShown records one panel's y per frame
 * until another slot is shown.
 */
#include "MenuScreen.h"

#include <vector>

using namespace quendra;
using namespace quendra::test;

namespace {

constexpr int32_t kPanelHeight = 230;
// A closing ends at -125, two rows above the -123 from which an opening starts.
constexpr int32_t kClosedY = 105 - kPanelHeight;

// The screen with the feature panel open and resting, and an empty effect log.
struct OpenScreen {
    explicit OpenScreen(int slots = 4) : disc(slots), m(disc) {
        m.framesUntilIdle();
        m.log.str("");
    }
    // Runs frames while the shown slot stays `slot`; answers the y of its
    // panel after each of them.
    std::vector<int32_t> framesWhileShown(int32_t slot) {
        std::vector<int32_t> ys;
        // The cap of 100 frames ends the loop if the slot is never left.
        while (m.st().shownSlot == slot && ys.size() < 100) {
            m.frames();
            ys.push_back(m.st().panelSprites[size_t(slot)].y);
        }
        return ys;
    }
    TestDisc disc;
    MenuScreen m;
};

// The values after `from`, not including it: steps(106, -20, 3) gives 86, 66 and 46.
std::vector<int32_t> steps(int32_t from, int32_t step, int count) {
    std::vector<int32_t> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(from + i * step);
    return out;
}

TEST(PanelState, FeaturePanelComesDownAfterTheFirstActivationAndRestsAt106) {
    TestDisc disc;
    MenuScreen m(disc);
    ASSERT_EQ(m.st().panelState, -1);
    std::vector<int32_t> ys;
    while (m.st().panelState != 0 && ys.size() < 100) {
        m.frames();
        ys.push_back(m.st().panelSprites[0].y);
    }
    // From -123, eleven steps of 20 reach 97; the next frame puts the panel at 106 rather than
    // 117.
    std::vector<int32_t> expected = steps(107 - kPanelHeight, 20, 11); // -103 .. 97
    expected.push_back(106);
    EXPECT_EQ(ys, expected);
    EXPECT_EQ(m.st().panelSprites[0].x, 0) << "the selected panel is put at x 0";
    EXPECT_EQ(m.st().shownSlot, 0);
    // The three buttons follow the panel at fixed offsets of 148, 61 and 157 rows.
    EXPECT_EQ((std::tuple{m.st().installButton.y, m.st().viewButton.y, m.st().printButton.y}),
              (std::tuple{106 + 148, 106 + 61, 106 + 157}));
    EXPECT_TRUE(m.st().labelsHidden) << "no panel change has completed yet";
}

TEST(PanelState, SelectionWhileIdleClosesTheShownPanelThenOpensTheSelectedOne) {
    OpenScreen o;
    ScreenState& st = o.m.st();
    st.selectedSlot = 2;
    o.m.frames();
    EXPECT_EQ(st.panelState, 1);
    EXPECT_EQ(st.panelSprites[0].y, 106) << "the closing starts with the next frame";

    // Ten steps up from 106 reach -94; the next frame puts the panel at -125 rather than -114 and
    // shows slot 2.
    std::vector<int32_t> expected = steps(106, -20, 10); // 86 .. -94
    expected.push_back(kClosedY);
    EXPECT_EQ(o.framesWhileShown(0), expected);
    EXPECT_EQ(st.shownSlot, 2);
    EXPECT_FALSE(st.labelsHidden);
    // The shown text runs from the *BEGIN2 line to the line just before *END2.
    EXPECT_EQ(st.textFirst, o.m.form.source.FindLine("*BEGIN2"));
    EXPECT_EQ(st.textLast, o.m.form.source.FindLine("*END2") - 1);
    EXPECT_EQ(st.panelState, -1);
    EXPECT_EQ(st.panelSprites[2].y, -103) << "the opening moves in the same frame";
    EXPECT_EQ(st.installButton.y, -103 + 148);

    o.m.framesUntilIdle();
    EXPECT_EQ(st.panelSprites[2].y, 106);
    EXPECT_EQ(st.panelSprites[0].y, kClosedY);
}

TEST(PanelState, SelectionDuringAClosingOpensTheNewestSelection) {
    OpenScreen o;
    ScreenState& st = o.m.st();
    st.selectedSlot = 2;
    // The first frame starts the closing without moving the panel, so three frames leave it at 106
    // - 2 x 20 = 66.
    o.m.frames(3);
    ASSERT_EQ(st.panelSprites[0].y, 66);
    st.selectedSlot = 3;
    o.framesWhileShown(0);
    EXPECT_EQ(st.shownSlot, 3);
    o.m.framesUntilIdle();
    EXPECT_EQ(st.panelSprites[3].y, 106);
    EXPECT_EQ(st.panelSprites[2].y, 107 - kPanelHeight) << "slot 2 never moved";
}

TEST(PanelState, SelectionDuringAnOpeningMovesTheNewPanelThenClosesTheHalfOpenedOne) {
    OpenScreen o;
    ScreenState& st = o.m.st();
    st.selectedSlot = 2;
    o.framesWhileShown(0);
    // Slot 2 opens through -103, -83 and -63 to -43.
    while (st.panelSprites[2].y < -43)
        o.m.frames();
    ASSERT_EQ(st.panelSprites[2].y, -43);

    st.selectedSlot = 3;
    // A selection made while slot 2 is still opening moves slot 3 one step at once; then slot 2
    // closes from -43 before slot 3 goes on.
    o.m.frames();
    EXPECT_EQ(st.panelSprites[3].y, -103) << "the newly selected panel moves down once";
    EXPECT_EQ(st.panelSprites[2].y, -43);
    EXPECT_EQ(st.panelState, 1);

    EXPECT_EQ(o.framesWhileShown(2), (std::vector<int32_t>{-63, -83, -103, kClosedY}));
    EXPECT_EQ(st.shownSlot, 3);
    EXPECT_EQ(st.panelSprites[3].y, -83) << "and opens on from where it is";
    o.m.framesUntilIdle();
    EXPECT_EQ(st.panelSprites[3].y, 106);
}

// A request that meets the end of a closing is still shown in that frame,
// and the closing ends in the opening of the selected panel behind the page,
// as for a request made earlier in the closing.
TEST(PanelState, PageAskedForJustBeforeAClosingEndsIsShownAndTheSelectedPanelOpens) {
    OpenScreen o;
    ScreenState& st = o.m.st();
    st.selectedSlot = 2;
    // The loop stops at -94, the last y before a closing ends at -125.
    while (st.panelSprites[0].y > -94)
        o.m.frames();
    st.pendingUrl = "http://example.com/";
    st.navigatePending = true;
    o.m.frames();
    EXPECT_EQ(st.shownSlot, 2);
    EXPECT_FALSE(st.navigatePending);
    EXPECT_EQ(o.m.log.str(), "navigate \"http://example.com/\"\n");
    EXPECT_EQ(o.m.form.controls.WebBrowser1.Left, -3);
    EXPECT_EQ(st.panelState, -1);
    EXPECT_EQ(st.panelSprites[2].y, -103) << "the opening moves in the same frame";

    o.m.framesUntilIdle();
    EXPECT_EQ(st.panelSprites[2].y, 106);
    EXPECT_EQ(o.m.log.str(), "navigate \"http://example.com/\"\n") << "shown once";
    EXPECT_EQ(o.m.form.controls.WebBrowser1.Left, -3);
}

TEST(PanelState, PageAskedForWhileThePanelIsOpenShowsAtOnceAndThePanelReopensBehindIt) {
    OpenScreen o;
    ScreenState& st = o.m.st();
    st.pendingUrl = "http://example.com/";
    st.navigatePending = true;
    st.panelState = 1; // as a page request sets it
    o.m.frames();
    EXPECT_EQ(o.m.log.str(), "navigate \"http://example.com/\"\n");
    EXPECT_EQ(o.m.form.controls.WebBrowser1.Left, -3);
    EXPECT_FALSE(st.navigatePending);
    // The panel leaves 106 in the same frame the page is shown, and framesUntilIdle then brings it
    // back to rest at 106.
    EXPECT_EQ(st.panelSprites[0].y, 86);

    o.m.framesUntilIdle();
    EXPECT_EQ(st.panelSprites[0].y, 106);
    EXPECT_EQ(o.m.log.str(), "navigate \"http://example.com/\"\n") << "shown once";
    EXPECT_EQ(o.m.form.controls.WebBrowser1.Left, -3) << "nothing here hides the page again";
}

TEST(PanelState, ASlotWithoutATitlePanelIsNeverOpened) {
    OpenScreen o;
    ScreenState& st = o.m.st();
    // None of these values has a title panel on this four-slot disc, so each one is reset to 0 and
    // the idle state is kept.
    for (int32_t slot : {4, 25, 99, -1}) {
        st.selectedSlot = slot;
        o.m.frames();
        EXPECT_EQ(st.selectedSlot, 0) << slot;
        EXPECT_EQ(st.panelState, 0) << slot;
    }
    EXPECT_EQ(st.panelSprites[0].y, 106);
}

} // namespace

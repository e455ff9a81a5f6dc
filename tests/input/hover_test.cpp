/*
 * Checks how pointer movements over a started front-end pick the hot zone under the pointer, swap
 * the action pictures and find the menu row being pointed at. Each test builds a TestDisc, starts
 * a form through StartedForm, moves the pointer with move() and then reads the screen state that
 * movement left. The tables put points on both sides of zone edges, so a bound that is off by one
 * pixel shows up as a wrong key or row. A movement only changes state and is expected to add no
 * effect.
 */
#include "InputFixture.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::StartedForm;
using quendra::test::TestDisc;

namespace {

TEST(Hover, ZonesAreInclusiveAndTheLaterZoneWins) {
    TestDisc disc(3);
    StartedForm s(disc);
    // hoverKey stays empty until move() runs for the first time.
    EXPECT_EQ(s.form.state.hoverKey, "") << "no zone at all before the first movement";
    // The test disc's action pictures: installnowB 100 x 30, viewreadmeB 50 x 80,
    // printreadmeB 40 x 70.
    struct Case {
        int32_t x, y;
        const char* key;
    } cases[] = {
        {469, 30, "add-ons"},      {468, 30, "demos"},         {327, 17, "demos"},
        {326, 17, "none"},         {444, 60, "support"},       {500, 50, "add-ons"},
        {500, 52, "support"},      {565, 86, "saffron"},       {793, 86, "saffron"},
        {794, 86, "none"},         {736, 20, "exit"},          {800, 30, "exit"},
        {801, 30, "none"},         {600, 17, "database"},      {24, 255, "*installnow"},
        {124, 285, "*installnow"}, {125, 285, "none"},         {124, 286, "none"},
        {778, 248, "*viewreadme"}, {732, 264, "*printreadme"}, {772, 334, "*printreadme"},
        {300, 450, "none"},
    };
    // Neighbouring points such as 468 and 469 at y 30, or 326 and 327 at y 17, fall on either side
    // of a zone edge. The install zone is inclusive on every side: it starts at 24,255 and ends at
    // 24 + 100 = 124 and 255 + 30 = 285, so 125 or 286 fall outside it.
    for (const Case& c : cases) {
        s.move(c.x, c.y);
        EXPECT_EQ(s.form.state.hoverKey, c.key) << c.x << "," << c.y;
        // The pointer position is recorded on every movement, including one that lands in no zone.
        EXPECT_EQ((std::pair{s.form.state.mouseX, s.form.state.mouseY}), (std::pair{c.x, c.y}));
    }
    EXPECT_EQ(s.effects(), "") << "a movement plays nothing";
}

TEST(Hover, ActionPicturesFollowThePointerOnEveryMovement) {
    TestDisc disc(3);
    StartedForm s(disc);
    ScreenState& st = s.form.state;
    // Joins the descriptions of the three action buttons' current pictures, in the order install,
    // view, print.
    auto pictures = [&] {
        return describeItem(st.installButton.image) + " " + describeItem(st.viewButton.image) +
               " " + describeItem(st.printButton.image);
    };
    // 30,260 lies inside the install zone, so only that button shows the picture without the
    // trailing B.
    s.move(30, 260);
    EXPECT_EQ(pictures(), "panels:installnow panels:viewreadmeB panels:printreadmeB");
    s.move(740, 200);
    EXPECT_EQ(pictures(), "panels:installnowB panels:viewreadme panels:printreadmeB");
    // The zones stay where start-up put them while the drawn buttons travel.
    st.printButton.y = 0;
    // With the print button moved to y 0 and its picture cleared, the next movement still finds
    // the print zone at 740,300. It puts the picture back from the zone, not from where the button
    // is drawn.
    st.printButton.image = nullptr;
    s.move(740, 300);
    EXPECT_EQ(pictures(), "panels:installnowB panels:viewreadmeB panels:printreadme");
    EXPECT_EQ(st.hoverKey, "*printreadme");
    // 10,10 is outside all three zones, so every button goes back to its B picture.
    s.move(10, 10);
    EXPECT_EQ(pictures(), "panels:installnowB panels:viewreadmeB panels:printreadmeB");
}

TEST(Hover, MenuRowUnderThePointer) {
    TestDisc disc(3);
    StartedForm s(disc);
    auto& menu = s.form.controls.menusource;
    menu.rows = {"one", "two", "three"};

    // Closed: the list sits at Left 801, off the surface.
    for (int32_t x : {0, 400, 799, 800})
        for (int32_t y : {0, 5, 20, 300}) {
            // While closed, the list lies past the right edge of the 0 to 800 surface, so no point
            // on the surface reports a row.
            s.move(x, y);
            EXPECT_EQ(s.form.state.menuHoverItem, -1) << x << "," << y;
        }

    // T is the list's top. The list spans x 332 through 332 + 142 = 474, inclusive at both ends.
    const int32_t T = 51;
    menu.Left = 332;
    menu.Top = T;
    menu.Width = 142;
    struct Case {
        int32_t x, y, row;
    } cases[] = {
        {332, T, 0},      {474, T + 8, 0},   {400, T + 9, 1},  {400, T + 26, 2}, {400, T + 27, 3},
        {400, T + 28, 3}, {400, T + 29, -1}, {331, T + 5, -1}, {475, T + 5, -1}, {400, T - 1, -1},
    };
    // Rows are 9 pixels tall: offset 8 is still row 0, offset 9 starts row 1 and offset 26 is row
    // 2. Offsets 27 and 28 report 3 although only three rows are set, and offset 29 reports -1.
    // The failure message prints the offset from T, not y.
    for (const Case& c : cases) {
        s.move(c.x, c.y);
        EXPECT_EQ(s.form.state.menuHoverItem, c.row) << c.x << "," << c.y - T;
    }
}

} // namespace

#include "platform/pages/PageView.h"

#include "common/FolderDisc.h"
#include "common/ScreenGeometry.h"
#include "common/VirtualClock.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"

#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace quendra;

namespace {

// The view shows only over the screen picture, whatever lies around it: the
// window's edge in a window, black margins in full screen.
TEST(PageViewPlacement, OnlyThePartOverThePictureShows) {
    struct Case {
        QPoint origin;
        int scale;
        int32_t left;
        QRect shown, view;
    };
    const Case cases[] = {
        // Shown: three columns fall off the left edge, three off the right.
        {{0, 0}, 1, -3, {0, 130, 792, 368}, {-3, 0, 798, 368}},
        {{0, 0}, 2, -3, {0, 260, 1584, 736}, {-6, 0, 1596, 736}},
        {{116, 97}, 1, -3, {116, 227, 792, 368}, {-3, 0, 798, 368}},
        // At start and after a press it lies beyond the picture, also where
        // the full screen has room to its right.
        {{0, 0}, 1, 800, {0, 0, 0, 0}, {800, 130, 798, 368}},
        {{116, 97}, 1, 800, {116, 97, 0, 0}, {800, 130, 798, 368}},
        {{116, 97}, 3, 803, {116, 97, 0, 0}, {2409, 390, 2394, 1104}},
        // Part way in, as a program could put it: only that part shows.
        {{0, 0}, 1, 600, {600, 130, 192, 368}, {0, 0, 798, 368}},
    };
    for (const Case& c : cases) {
        MainFormControls::Browser bounds;
        bounds.Left = c.left;
        PageViewPlacement placement = placePageView(c.origin, c.scale, bounds);
        EXPECT_EQ(placement.shown, c.shown) << c.left << " x" << c.scale;
        EXPECT_EQ(placement.view, c.view) << c.left << " x" << c.scale;
    }
}

// Starting the page engine holds the program up; the view waits for
// start(), and a navigation made before it waits too, so no engine runs
// while the menu starts.
TEST(PageViewStart, NoEngineBeforeStart) {
    FolderDisc disc(DiscPaths(std::filesystem::temp_directory_path()));
    std::ostringstream log;
    RecordingPlatform platform(log);
    VirtualClock clock;
    MenuProgram program(platform, clock, disc);
    QWidget window;
    PageView view(program, &window);
    view.navigate("http://e.invalid/loading.html");
    MainFormControls::Browser offScreen;
    offScreen.Left = kPageHiddenLeft;
    view.place(QPoint(0, 0), 1, offScreen);
    EXPECT_EQ(view.findChild<QWebEngineView*>(), nullptr);
    view.free();
    view.start();
    EXPECT_EQ(view.findChild<QWebEngineView*>(), nullptr) << "a freed view is not made";
}

} // namespace

#include "platform/PageView.h"

#include <gtest/gtest.h>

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

} // namespace

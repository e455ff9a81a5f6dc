#include "gfx/DxDraw.h"

#include "common/Error.h"
#include "gfx/ImageList.h"
#include "gfx/LoadImage.h"
#include "gfx/ScreenOutput.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quendra {
namespace {

using test::errorOf;

Picture whitePicture() {
    return Picture::bitmapFromPixels(2, 2, std::vector<Pixel>(4, 0xFFFFFF));
}

class RecordingOutput : public ScreenOutput {
  public:
    void present(const TDrawSurface& backBuffer) override { presented.push_back(&backBuffer); }
    std::vector<const TDrawSurface*> presented;
};

TEST(DxDraw, CarriesTheValuesOfTheForm) {
    TDXDraw screen;
    EXPECT_EQ(screen.Left(), 0);
    EXPECT_EQ(screen.Top(), 0);
    EXPECT_EQ(screen.Width(), 800);
    EXPECT_EQ(screen.Height(), 573);
    EXPECT_EQ(screen.SurfaceWidth(), 1598);
    EXPECT_EQ(screen.SurfaceHeight(), 573);
    EXPECT_EQ(screen.Display().Width, 800);
    EXPECT_EQ(screen.Display().Height, 600);
    EXPECT_EQ(screen.Display().BitCount, 16);
}

TEST(DxDraw, OptionsRunInTheWindowAndNeverContainFullScreen) {
    using enum TDXDrawOption;
    TDXDraw screen;
    TDXDrawOptions options = screen.Options();
    EXPECT_EQ(options,
              (TDXDrawOptions{doAllowReboot, doWaitVBlank, doAllowPalette256, doSystemMemory}));
    EXPECT_EQ(options.bits(), 0b111100u);
    EXPECT_FALSE(options.contains(doFullScreen));
    EXPECT_NE(options, TDXDrawOptions{doFullScreen});
    EXPECT_TRUE(options.contains(doWaitVBlank));
    EXPECT_FALSE(options.contains(doZBuffer));
    EXPECT_EQ((TDXDrawOptions{doZBuffer}).bits(), 1u << 13);
}

TEST(DxDraw, InitializeMakesABlackBackBufferAndReadiesTheScreen) {
    TDXDraw screen;
    EXPECT_FALSE(screen.IsReadyToDraw());
    EXPECT_TRUE(screen.BackBuffer().empty());

    screen.Initialize();
    TDrawSurface& buffer = screen.BackBuffer();
    EXPECT_TRUE(screen.IsReadyToDraw());
    ASSERT_EQ(buffer.width(), 1598);
    ASSERT_EQ(buffer.height(), 573);
    EXPECT_TRUE(buffer.systemMemory());
    EXPECT_TRUE(
        std::all_of(buffer.pixels(), buffer.pixels() + 1598 * 573, [](Pixel p) { return p == 0; }));

    // A second showing of the window changes nothing.
    buffer.setPixel(5, 5, 0xABCDEF);
    screen.Initialize();
    EXPECT_EQ(screen.BackBuffer().pixel(5, 5), 0xABCDEFu);
}

// A screen with one connected list holding one picture, as the form has it.
class ScreenLifecycleTest : public ::testing::Test {
  protected:
    ScreenLifecycleTest() { list.Add().setPicture(whitePicture()); }
    TPictureCollectionItem& item() { return list.ItemAt(0); }

    TDXDraw screen;
    TDXImageList list{"panels", &screen};
};

TEST_F(ScreenLifecycleTest, OnInitializeSeesReadyItemsThatArePreparedAfterwards) {
    bool ran = false;
    screen.OnInitialize = [&] {
        ran = true;
        EXPECT_TRUE(screen.Initialized());
        EXPECT_TRUE(screen.IsReadyToDraw());
        EXPECT_TRUE(item().Ready());
        EXPECT_FALSE(item().Prepared());
    };
    screen.Initialize();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(item().Prepared());
    EXPECT_EQ(screen.imageLists(), std::vector<TDXImageList*>{&list});
}

TEST_F(ScreenLifecycleTest, ErrorInOnInitializeLeavesTheScreenUpAndItemsUnprepared) {
    screen.OnInitialize = [] { throw Error("Cannot open file engine\\images\\panels.dxg"); };
    EXPECT_EQ(errorOf([&] { screen.Initialize(); }), "Cannot open file engine\\images\\panels.dxg");
    EXPECT_TRUE(screen.Initialized());
    EXPECT_TRUE(screen.IsReadyToDraw());
    EXPECT_TRUE(item().Ready());
    EXPECT_FALSE(item().Prepared());
}

TEST_F(ScreenLifecycleTest, BackBufferThatCannotBeMadeTearsTheScreenDown) {
    bool initialized = false;
    screen.OnInitialize = [&] { initialized = true; };
    for (auto [w, h] : {std::pair{1 << 20, 573}, std::pair{0, 573}, std::pair{1598, -1}}) {
        screen.setSurfaceSize(w, h);
        EXPECT_EQ(errorOf([&] { screen.Initialize(); }), "Surface cannot be made");
        EXPECT_FALSE(screen.Initialized());
        EXPECT_FALSE(screen.IsReadyToDraw());
    }
    EXPECT_FALSE(initialized);
    EXPECT_FALSE(item().Ready());
}

TEST_F(ScreenLifecycleTest, FinalizeReleasesSurfacesBeforeOnFinalizeThenFreesTheBuffer) {
    screen.Initialize();
    bool ran = false;
    screen.OnFinalize = [&] {
        ran = true;
        EXPECT_FALSE(item().Prepared());
        EXPECT_FALSE(screen.BackBuffer().empty());
        EXPECT_FALSE(screen.IsReadyToDraw());
    };
    screen.Finalize();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(screen.Initialized());
    EXPECT_TRUE(screen.BackBuffer().empty());
    EXPECT_FALSE(screen.IsReadyToDraw());

    // Initialising again brings the items back.
    screen.OnFinalize = nullptr;
    screen.Initialize();
    EXPECT_TRUE(item().Prepared());
}

TEST_F(ScreenLifecycleTest, ListCannotInitialiseBeforeItsScreen) {
    TDXImageList loose("loose");
    for (TDXImageList* l : {&list, &loose}) {
        EXPECT_EQ(errorOf([&] { l->Initialize(); }), "TPictureCollection cannot be initialized");
    }
    EXPECT_FALSE(item().Ready());
}

TEST(DxDraw, PresentHandsTheBackBufferToTheOutputOnlyWhenReady) {
    TDXDraw screen;
    screen.Present(); // no output, not initialised: nothing
    RecordingOutput output;
    screen.setOutput(&output);
    screen.Present();
    EXPECT_TRUE(output.presented.empty());

    screen.Initialize();
    screen.Present();
    EXPECT_EQ(output.presented, std::vector<const TDrawSurface*>{&screen.BackBuffer()});

    screen.Finalize();
    screen.Present();
    EXPECT_EQ(output.presented.size(), 1u);
}

TEST(DxDraw, ListsAndScreenLetGoOfEachOtherWhicheverGoesFirst) {
    TDXImageList survivor("survivor");
    {
        TDXDraw screen;
        survivor.setDXDraw(&screen);
        {
            TDXImageList shortLived("short", &screen);
            EXPECT_EQ(screen.imageLists().size(), 2u);
        }
        EXPECT_EQ(screen.imageLists(), std::vector<TDXImageList*>{&survivor});
        screen.Initialize();
    }
    EXPECT_EQ(survivor.DXDraw(), nullptr);
    EXPECT_FALSE(survivor.screenInitialized());
}

TEST(LoadImage, ResizesTheSurfaceAndCopiesThePictureWithABlackKey) {
    TDXDraw screen;
    std::unique_ptr<TDrawSurface> surface = screen.CreateSurface();
    EXPECT_TRUE(surface->empty());
    surface->setSize(1, 1);
    surface->setTransparentKey(0xFFFFFF);

    LoadImage(*surface, Picture::bitmapFromPixels(3, 2, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(surface->width(), 3);
    ASSERT_EQ(surface->height(), 2);
    EXPECT_EQ(surface->transparentKey(), 0u);
    EXPECT_EQ(surface->pixel(0, 0), 1u);
    EXPECT_EQ(surface->pixel(2, 1), 6u);

    LoadImage(*surface, Picture());
    EXPECT_TRUE(surface->empty());
}

} // namespace
} // namespace quendra

#include "common/VirtualClock.h"
#include "gif/GifBuilder.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quendra;
using quendra::test::TestDisc;

namespace {

// The program started on a test disc.
struct Started {
    explicit Started(const TestDisc& disc) : platform(log), program(platform, clock, disc.files()) {
        program.windowShown();
    }
    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
};

TEST(Startup, FirstPositionsAndValuesFixedForTheRun) {
    TestDisc disc(4);
    Started s(disc);
    const ScreenState& st = s.form.state;
    EXPECT_EQ(s.log.str(), "");
    EXPECT_EQ(st.spriteCount, 4);
    EXPECT_EQ(st.supportCaption, "Tech support:");
    EXPECT_EQ(st.requirementsCaption, "System requirements:");
    EXPECT_FALSE(st.discTwo);
    EXPECT_EQ(st.topPanelIndex, 0);
    EXPECT_EQ(st.infoRestY, 428 - 70);
    EXPECT_EQ(st.frameColour, 0x605040u);

    EXPECT_EQ(st.slideBar.y, 107 - 4);
    EXPECT_EQ(describeItem(st.slideBar.image), "panels:slidething");
    EXPECT_EQ((std::tuple{st.installButton.x, st.installButton.y}), (std::tuple{24, 255}));
    EXPECT_EQ((std::tuple{st.printButton.x, st.printButton.y}), (std::tuple{732, 264}));
    EXPECT_EQ((std::tuple{st.viewButton.x, st.viewButton.y}), (std::tuple{728, 168}));
    EXPECT_EQ((std::tuple{s.form.installZone.Left, s.form.installZone.Top, s.form.installZone.Width,
                          s.form.installZone.Height}),
              (std::tuple{24, 255, 100, 30}));
    EXPECT_EQ((std::tuple{s.form.viewReadmeZone.Width, s.form.viewReadmeZone.Height}),
              (std::tuple{50, 80}));
    EXPECT_EQ((std::tuple{st.demoPanel.x, st.demoPanel.y}), (std::tuple{0, 380}));
    EXPECT_EQ((std::tuple{st.infoPanel.x, st.infoPanel.y}), (std::tuple{0, 358}));
    EXPECT_EQ(st.bottomPanel.y, 346);
    EXPECT_EQ(describeItem(st.topPanel.image), "panels:PANEL_TOP2");

    // Panels side by side off screen to the left; slot 0 and 1 share picture 0.
    EXPECT_EQ((std::tuple{st.panelSprites[0].x, st.panelSprites[0].y}),
              (std::tuple{-360, 107 - 230}));
    EXPECT_EQ(st.panelSprites[1].x, 0);
    EXPECT_EQ(st.panelSprites[3].x, 720);
    EXPECT_EQ(describeItem(st.panelSprites[0].image), "sliderlistA[0]");
    EXPECT_EQ(describeItem(st.panelSprites[1].image), "sliderlistA[0]");
    EXPECT_EQ(describeItem(st.panelSprites[3].image), "sliderlistA[2]");

    EXPECT_TRUE(s.form.bannerpush.Enabled());
    EXPECT_TRUE(s.form.DXTimer.Enabled());
    EXPECT_EQ(s.form.browsepanelWidth, 800);
    EXPECT_TRUE(s.form.controls.curtains.visible) << "only the first frame lifts the curtains";
}

TEST(Startup, LoadsTheBannersIntoTheirControls) {
    auto gif = [](int width) {
        quendra::test::GifBuilder builder(width, 3, {{10, 20, 30}});
        builder.fill(0, 0, width, 3, 0);
        return builder.bytes();
    };
    TestDisc disc(3);
    disc.writeFile("engine/images/banners/banner1.gif", gif(5));
    disc.writeFile("engine/images/banners/freeissue_adbar.gif", gif(7));
    Started s(disc);
    EXPECT_EQ(s.log.str(), "");
    const TGIFImage* controls[] = {&s.form.adbanner, &s.form.GIFImage1, &s.form.GIFImage2};
    const int widths[] = {5, 7, 7};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(controls[i]->HasPicture()) << i;
        EXPECT_EQ(controls[i]->Picture()->width, widths[i]) << i;
    }
    EXPECT_TRUE(s.form.adbanner.Animate);
    EXPECT_FALSE(s.form.GIFImage1.Animate || s.form.GIFImage2.Animate);

    // Missing banner files leave the controls without a picture and start-up goes on.
    TestDisc bare(3);
    Started b(bare);
    EXPECT_EQ(b.log.str(), "");
    EXPECT_FALSE(b.form.adbanner.HasPicture() || b.form.GIFImage1.HasPicture());
    EXPECT_TRUE(b.form.DXTimer.Enabled());
}

TEST(Startup, TileStopsFollowTheWidthOfEachTilesOwnPicture) {
    TestDisc disc(4);
    disc.writeSliderLists(5, {60, 80, 40, 70, 90});
    Started s(disc);
    const ScreenState& st = s.form.state;
    // The anchor sits so that the first visible tile rests 40 pixels right of the demo panel.
    int32_t anchor = 200 - 60 + 20;
    EXPECT_EQ((std::tuple{st.tileSprites[0].x, st.tileSprites[0].y}), (std::tuple{anchor, 428}));
    EXPECT_EQ(st.tileStops[1], anchor);
    EXPECT_EQ(st.tileStops[2], anchor + 60 + 20);
    EXPECT_EQ(st.tileStops[3], anchor + 60 + 20 + 80 + 20);
    EXPECT_EQ(st.tileStops[4], anchor + 60 + 20 + 80 + 20 + 40 + 20);
    EXPECT_EQ(st.tileStops[5], 0) << "stops end with the last slot";
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ((std::tuple{st.tileSprites[k].x, st.tileSprites[k].y}),
                  (std::tuple{anchor, 380}));
        EXPECT_EQ(describeItem(st.tileSprites[k].image),
                  "SubSliderA[" + std::to_string(k - 1) + "]");
    }
}

TEST(Startup, DiscTwoCountsOnlyBelowTheFirstLine) {
    for (auto [where, expected] : {std::pair{0, false}, std::pair{5, true}}) {
        TestDisc disc(3);
        auto lines = TestDisc::discDataLines(3);
        lines.insert(lines.begin() + where, "*DiscTwo");
        disc.writeDiscData(lines);
        Started s(disc);
        EXPECT_EQ(s.form.state.discTwo, expected) << where;
        EXPECT_EQ(s.form.state.topPanelIndex, expected ? 1 : 0);
    }
}

TEST(Startup, AnErrorStopsAtTheFailingStepWithTheSystemsMessage) {
    struct Case {
        const char* what;
        std::function<void(TestDisc&)> breakIt;
        const char* message;
        bool discDataRead;
    } cases[] = {
        {"background", [](TestDisc& d) { d.removeFile("engine/images/mainbg.bmp"); },
         "Cannot open file engine\\images\\mainbg.bmp", false},
        {"strip list", [](TestDisc& d) { d.removeFile("engine/images/slider2.dxg"); },
         "Cannot open file engine\\images\\slider2.dxg", false},
        {"disc data", [](TestDisc& d) { d.removeFile("engine/data/discdata.qdx"); },
         "Cannot open file engine\\data\\discdata.qdx", false},
        {"count not a number",
         [](TestDisc& d) {
             auto lines = TestDisc::discDataLines(3);
             lines[1] = "three";
             d.writeDiscData(lines);
         },
         "'three' is not a valid integer value", true},
        {"count too large",
         [](TestDisc& d) {
             auto lines = TestDisc::discDataLines(3);
             lines[1] = "26";
             d.writeDiscData(lines);
         },
         "Slider count 26 is outside 1 to 25", true},
        {"count zero",
         [](TestDisc& d) {
             auto lines = TestDisc::discDataLines(3);
             lines[1] = "0";
             d.writeDiscData(lines);
         },
         "Slider count 0 is outside 1 to 25", true},
        {"empty disc data", [](TestDisc& d) { d.writeDiscData({}); },
         "List index out of bounds (0)", false},
        {"missing picture name",
         [](TestDisc& d) {
             d.writeImageList("engine/images/panels.dxg", {TestDisc::item("other", 5, 5, 0)});
         },
         "List index out of bounds (-1)", true},
        {"too few slider pictures", [](TestDisc& d) { d.writeSliderLists(2); },
         "List index out of bounds (2)", true},
    };
    for (auto& c : cases) {
        TestDisc disc(3);
        c.breakIt(disc);
        Started s(disc);
        EXPECT_EQ(s.log.str(), std::string("error \"") + c.message + "\"\n") << c.what;
        EXPECT_FALSE(s.form.bannerpush.Enabled()) << c.what;
        EXPECT_FALSE(s.form.DXTimer.Enabled()) << c.what;
        EXPECT_TRUE(s.form.controls.curtains.visible) << c.what;
        EXPECT_EQ(s.form.source.count() > 0, c.discDataRead) << c.what;
    }
}

TEST(Startup, StartPageAndEditorStationAreOptional) {
    TestDisc disc(3);
    {
        Started s(disc);
        EXPECT_EQ(s.log.str(), "") << "no start page, no navigation";
        EXPECT_FALSE(s.platform.editorOpen());
    }
    disc.writeFile("engine/Loading.HTML", "<html></html>");
    disc.writeFile("drive_c/EditorStation.txt", "");
    ::setenv("QUENDRA_DRIVE_C", (disc.root() / "drive_c").c_str(), 1);
    Started s(disc);
    ::unsetenv("QUENDRA_DRIVE_C");
    EXPECT_EQ(s.log.str(), "navigate \"" + disc.root().string() + "/engine\\loading.html\"\n");
    EXPECT_TRUE(s.platform.editorOpen());
}

TEST(Startup, ActivationSetsTheCaptionAndOpensTheFeaturePanelOnce) {
    TestDisc disc(3);
    Started s(disc);
    s.program.setApplicationActive(true);
    EXPECT_EQ(s.form.Caption(), "Quendra CDROM");
    EXPECT_TRUE(s.form.state.activated);
    EXPECT_EQ(s.form.state.panelState, -1) << "the feature panel starts above the screen";

    s.form.state.panelState = 0;
    s.form.state.altStartup = true;
    s.program.setApplicationActive(false);
    s.program.setApplicationActive(true);
    EXPECT_EQ(s.form.Caption(), "ALT STARTUP");
    EXPECT_EQ(s.form.state.panelState, 0) << "the opening happens at the first activation only";
    EXPECT_EQ(s.log.str(),
              "caption \"Quendra CDROM\"\ncaption \"Quendra CDROM\"\ncaption \"ALT STARTUP\"\n");
}

TEST(Startup, ShutDownStopsTimersTearsDownTheScreenAndEndsTheProgram) {
    TestDisc disc(3);
    Started s(disc);
    s.form.ShutDown();
    EXPECT_FALSE(s.form.bannerpush.Enabled());
    EXPECT_FALSE(s.form.DXTimer.Enabled());
    EXPECT_FALSE(s.form.DxDraw.IsReadyToDraw());
    EXPECT_TRUE(s.platform.browserFreed());
    EXPECT_TRUE(s.platform.terminated());
}

} // namespace

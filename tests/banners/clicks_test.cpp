#include "BannerForm.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::BannerForm;
using quendra::test::TestDisc;
using quendra::test::writeBannerCommands;
using quendra::test::writeBanners;

namespace {

const std::vector<std::string> kCommands = {"*BANNER0", "Exes/zero.sh",
                                            "*BANNER1", "Exes/one.sh",
                                            "*BANNER2", "http://www.example.com/two/"};

TEST(BannerClicks, OpenTheirCommand600msLaterThroughTheDeferredLaunch) {
    struct Case {
        const char* what;
        std::vector<std::string> commands;
        TGIFImage TMainForm::*control;
        std::string pending; // pendingCommand during the 600 ms
        const char* effects; // at 600 ms
        std::string page;    // pendingUrl at 600 ms
    } cases[] = {
        {"the first click uses *BANNER1", kCommands, &TMainForm::adbanner, "Exes/one.sh",
         "shell \"Exes/one.sh\"\n", ""},
        {"an address opens in the page view",
         {"*BANNER1", "http://www.example.com/one/"},
         &TMainForm::adbanner,
         "http://www.example.com/one/",
         "",
         "http://www.example.com/one/"},
        {"no entry for the banner shown",
         {"*BANNER0", "Exes/zero.sh"},
         &TMainForm::adbanner,
         "",
         "",
         ""},
        {"left banner", kCommands, &TMainForm::GIFImage1, kSubscriptionPage, "", kSubscriptionPage},
        {"right banner", kCommands, &TMainForm::GIFImage2, kSubscriptionPage, "",
         kSubscriptionPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDisc disc(3);
        writeBannerCommands(disc, c.commands);
        BannerForm s(disc);
        s.effects();
        (s.form.*c.control).Click();
        EXPECT_EQ(s.form.state.pendingCommand, c.pending);
        EXPECT_TRUE(s.form.launchit.Enabled());
        s.clock.advance(599);
        EXPECT_EQ(s.effects(), "");
        EXPECT_FALSE(s.form.state.navigatePending);
        s.clock.advance(1);
        EXPECT_EQ(s.effects(), c.effects);
        EXPECT_EQ(s.form.state.pendingUrl, c.page);
        EXPECT_EQ(s.form.state.navigatePending, !c.page.empty());
        EXPECT_EQ(s.form.state.panelState, c.page.empty() ? 0 : 1);
        EXPECT_EQ(s.form.state.pendingCommand, "");
        EXPECT_FALSE(s.form.launchit.Enabled());
    }
}

TEST(BannerClicks, UseTheBannerTheRotationShows) {
    TestDisc disc(3);
    writeBannerCommands(disc, {"*BANNER1", "Exes/one.sh", "*banner3", "Exes/three.sh"});
    writeBanners(disc, {3});
    BannerForm s(disc);
    s.clock.advance(10000);
    ASSERT_EQ(s.form.state.currentBanner, 3);
    s.form.adbanner.Click();
    s.clock.advance(600);
    EXPECT_EQ(s.effects(), "shell \"Exes/three.sh\"\n");
}

TEST(BannerClicks, ALaterClickWithinThe600msReplacesTheCommandButNotTheTime) {
    TestDisc disc(3);
    writeBannerCommands(disc, kCommands);
    BannerForm s(disc);
    s.effects();
    s.form.adbanner.Click();
    s.clock.advance(300);
    s.form.GIFImage2.Click();
    s.clock.advance(300);
    EXPECT_EQ(s.form.state.pendingUrl, kSubscriptionPage) << "the later click wins, at 600 ms";
    s.clock.advance(600);
    EXPECT_EQ(s.effects(), "") << "the middle banner's program never starts";
}

TEST(BannerClicks, APressOnAnOpenMenuMeanwhileLeavesNothingToLaunch) {
    TestDisc disc(3);
    writeBannerCommands(disc, kCommands);
    BannerForm s(disc);
    s.effects();
    s.form.adbanner.Click();
    s.clock.advance(300);
    ScreenState& st = s.form.state;
    st.activeSection = "demos";
    st.hoverKey = "none";
    st.hoverTile = -1;
    st.menuHoverItem = -1;
    s.program.pointerPress();
    EXPECT_EQ(st.pendingCommand, "");
    s.clock.advance(300);
    EXPECT_EQ(s.effects(), "sound klick\n");
    EXPECT_FALSE(st.navigatePending);
    EXPECT_FALSE(s.form.launchit.Enabled());
}

} // namespace

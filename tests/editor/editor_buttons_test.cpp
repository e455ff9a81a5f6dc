#include "common/DiscFiles.h"
#include "editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quendra;
using quendra::test::TestDisc;
using F = EditorField;

namespace {

using Opened = quendra::test::OpenedEditor;

std::vector<std::string> without(std::vector<std::string> lines, const std::string& line) {
    lines.erase(std::find(lines.begin(), lines.end(), line));
    return lines;
}

} // namespace

TEST(EditorNew, AppendsAnUntitledBlockAfterTheHighest) {
    Opened f(9);
    f.select(3);
    const std::vector<std::string> before = f.lines();
    f.click(NewClick);

    std::vector<std::string> expected = before;
    expected.insert(expected.end(), {"", "*BEGIN9", "UNTITLED"});
    expected.insert(expected.end(), 11, "");
    expected.push_back("*END9");
    EXPECT_EQ(f.lines(), expected) << "15 lines: a blank, then the 14 of the block";
    const EditorState& e = f.editor();
    ASSERT_EQ(e.features.size(), 10u);
    EXPECT_EQ(e.features[0], "- FEATURE DEMO -");
    EXPECT_EQ(e.features[9], "UNTITLED");
    EXPECT_EQ(e.lastBlockNumber, 9);
    EXPECT_EQ(e.currentBlock, 3) << "the shown block stays";
    EXPECT_EQ(e.field(F::gameTitle).text, "Game 3");

    f.select(9);
    f.type(F::gameTitle, "Brand New");
    EXPECT_EQ(f.lines()[size_t(f.indexOf("*BEGIN9") + 1)], "Brand New");
    EXPECT_EQ(f.editor().features[9], "Brand New");
}

TEST(EditorNew, ABlockPast100IsAppendedButNotListed) {
    std::vector<std::string> lines = TestDisc::discDataLines(101);
    lines[1] = "4";
    Opened f(4, lines);
    ASSERT_EQ(f.editor().features.size(), 101u);
    f.click(NewClick);
    EXPECT_EQ(f.lines()[f.lines().size() - 14], "*BEGIN101");
    EXPECT_EQ(f.editor().features.size(), 101u);
    EXPECT_EQ(f.editor().features.back(), "Game 100");
}

TEST(EditorDelete, RemovesTheLastTitleAndShowsTheOneBefore) {
    Opened f(4);
    f.select(3);
    const std::vector<std::string> before = f.lines();
    const int32_t begin = f.indexOf("*BEGIN3");
    f.click(DeleteClick);

    std::vector<std::string> expected = before;
    expected.erase(expected.begin() + begin, expected.begin() + begin + 14);
    EXPECT_EQ(f.lines(), expected);
    const EditorState& e = f.editor();
    EXPECT_EQ(e.features, (std::vector<std::string>{"Feature Title", "Game 1", "Game 2"}));
    EXPECT_EQ(e.currentBlock, 2);
    EXPECT_EQ(e.caption, "2");
    EXPECT_EQ(e.field(F::gameTitle).text, "Game 2");
    EXPECT_EQ(f.takeLog(), "");

    f.click(NewClick);
    EXPECT_GE(f.indexOf("*BEGIN3"), 0) << "the freed number is taken again, leaving no gap";
    EXPECT_EQ(f.indexOf("*BEGIN4"), -1);
}

TEST(EditorDelete, RefusesAnythingButACompleteLastTitle) {
    const std::vector<std::string> lines = TestDisc::discDataLines(4);
    std::vector<std::string> endAbove = without(lines, "*END3");
    endAbove.insert(endAbove.begin() + 2, "*END3");
    const struct {
        const char* what;
        std::vector<std::string> discData;
        size_t row;
        const char* message;
    } cases[] = {
        {"the feature block", lines, 0, "Only the last title can be deleted"},
        {"a title before the last", lines, 2, "Only the last title can be deleted"},
        {"no end marker", without(lines, "*END3"), 3, "This title has no end marker"},
        {"end marker above the begin marker", endAbove, 3, "This title has no end marker"},
    };
    for (const auto& c : cases) {
        Opened f(4, c.discData);
        f.select(c.row);
        const std::vector<std::string> before = f.lines();
        const std::vector<std::string> titles = f.editor().features;
        const int32_t shown = f.editor().currentBlock;
        f.takeLog();
        f.click(DeleteClick);
        EXPECT_EQ(f.takeLog(), std::string("msgbox \"") + c.message + "\"\n") << c.what;
        EXPECT_EQ(f.lines(), before) << c.what;
        EXPECT_EQ(f.editor().features, titles) << c.what;
        EXPECT_EQ(f.editor().currentBlock, shown) << c.what;
    }
}

TEST(EditorRefresh, ListsTheFrontEndTitlesAndNewBlocksTheirOwn) {
    Opened f(4);
    f.select(2);
    f.type(F::gameTitle, "Edited");
    f.click(NewClick);
    f.click(RefreshClick);
    EXPECT_EQ(f.editor().features, (std::vector<std::string>{"Feature Title", "Game 1", "Game 2",
                                                             "Game 3", "UNTITLED"}));
    EXPECT_EQ(f.editor().lastBlockNumber, 4);
}

TEST(EditorSave, HandsTheWorkingListToTheFrontEndAndWritesIt) {
    Opened f(4);
    f.select(2);
    f.type(F::gameTitle, "Saved Title");
    f.click(SaveClick);
    EXPECT_EQ(f.takeLog(), "");
    EXPECT_EQ(f.form.source, f.editor().source);
    const std::string first = f.file("engine/data/discdata.qdx");
    EXPECT_EQ(first, joinDiscDataLines(f.lines()));
    f.click(SaveClick);
    EXPECT_EQ(f.file("engine/data/discdata.qdx"), first) << "saving twice writes the same file";
}

TEST(EditorSave, AFolderThatCannotTakeTheFileFailsAfterTheListIsHandedOver) {
    Opened f(4);
    f.select(1);
    f.type(F::gameTitle, "Kept in memory");
    std::filesystem::remove_all(f.disc.root() / "engine/data");
    f.disc.writeFile("engine/data", "not a folder");
    f.click(SaveClick);
    EXPECT_EQ(f.takeLog(), "error \"Cannot create file engine\\data\\discdata.qdx\"\n");
    EXPECT_EQ(f.form.source, f.editor().source);
}

TEST(EditorLoadGameImage, ReplacesTheSliderPictureAndRewritesOnlyTheSliderList) {
    Opened f(4);
    const std::string discData = f.file("engine/data/discdata.qdx");
    const std::string thumbnails = f.file("engine/images/slider2.dxg");
    const std::string sliders = f.file("engine/images/slider.dxg");
    int asked = 0;
    const Picture picture = TestDisc::solidPicture(30, 20, 0x0000FF);

    f.select(0);
    f.form.handleEvent([&] {
        LoadGameImageClick(f.form, [&]() -> std::optional<Picture> { return ++asked, picture; });
    });
    EXPECT_EQ(asked, 0) << "the feature block has no game picture";

    f.select(2);
    f.form.handleEvent([&] {
        LoadGameImageClick(f.form,
                           [&]() -> std::optional<Picture> { return ++asked, std::nullopt; });
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.file("engine/images/slider.dxg"), sliders) << "a cancelled dialog changes nothing";

    f.form.handleEvent(
        [&] { LoadGameImageClick(f.form, [&]() -> std::optional<Picture> { return picture; }); });
    EXPECT_EQ(f.takeLog(), "");
    EXPECT_EQ(f.editor().imagez.pixels(), picture.pixels());
    const TPictureCollectionItem& item = f.form.sliderlistA.ItemAt(1);
    EXPECT_EQ(item.Picture().pixels(), picture.pixels());
    EXPECT_TRUE(item.Prepared());

    TDXImageList reread("check");
    reread.LoadListFile(f.form.disc(), "engine\\images\\slider.dxg");
    ASSERT_EQ(reread.Count(), 5);
    EXPECT_EQ(reread.ItemAt(1).Picture().className(), "TBitmap");
    EXPECT_EQ(reread.ItemAt(1).Picture().bitCount(), 24);
    EXPECT_EQ(reread.ItemAt(1).Picture().pixels(), picture.pixels());
    EXPECT_EQ(reread.ItemAt(2).Picture().pixels(), f.form.sliderlistA.ItemAt(2).Picture().pixels());
    EXPECT_EQ(f.file("engine/images/slider2.dxg"), thumbnails);
    EXPECT_EQ(f.file("engine/data/discdata.qdx"), discData) << "no SAVE, no disc data written";
}

#include "editor/EditorFixture.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::TestDisc;
using F = EditorField;

namespace {

using Opened = quendra::test::OpenedEditor;

// The indexes at which two lists differ (the longer one's tail counts).
std::vector<int32_t> changedLines(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after) {
    std::vector<int32_t> changed;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed.push_back(int32_t(i));
    }
    return changed;
}

} // namespace

TEST(EditorFields, TypingWritesTheWholeFieldIntoItsLineAfterEveryKey) {
    Opened f;
    f.select(2);
    const std::vector<std::string> frontEnd = f.form.source.lines();
    const int32_t line = f.indexOf("*BEGIN2") + 2;
    for (std::string typed : {"R", "Ro", "Rol"}) {
        const std::vector<std::string> before = f.lines();
        f.type(F::rollout1, typed);
        EXPECT_EQ(changedLines(before, f.lines()), std::vector<int32_t>{line}) << typed;
        EXPECT_EQ(f.lines()[size_t(line)], typed);
    }
    EXPECT_EQ(f.form.source.lines(), frontEnd) << "the front-end changes only on SAVE";
}

TEST(EditorFields, EachFieldShowsAndEditsItsLineOfATitleBlock) {
    Opened f;
    f.select(2);
    EXPECT_EQ(f.editor().caption, "2");
    EXPECT_EQ(f.editor().currentBlock, 2);
    const int32_t begin = f.indexOf("*BEGIN2");
    const struct {
        F field;
        int32_t line;
        const char* loaded;
    } cases[] = {
        {F::gameTitle, begin + 1, "Game 2"},
        {F::rollout1, begin + 2, "Roll one 2"},
        {F::rollout2, begin + 3, "Roll two 2"},
        {F::rollout3, begin + 4, "Roll three 2"},
        {F::exePath, begin + 5, "GAME2\\SETUP.EXE"},
        {F::layoutTitle1, begin + 6, "Large Title 2"},
        {F::layoutTitle2, begin + 7, "no"},
        {F::readmeFile, begin + 8, "readme2.rtf"},
        {F::techSupport, begin + 9, "support 2"},
        {F::requirement1, begin + 10, "Windows 95"},
        {F::requirement2, begin + 11, "Pentium 133"},
        {F::requirement3, begin + 12, "16MB RAM"},
        {F::requirementsCaption, f.indexOf("*systemrequirements") + 1, "System requirements:"},
        {F::supportCaption, f.indexOf("*techsupport") + 1, "Tech support:"},
    };
    for (const auto& c : cases) {
        const char* name = editorControlName(c.field);
        EXPECT_EQ(f.editor().field(c.field).text, c.loaded) << name;
        EXPECT_TRUE(f.editor().field(c.field).enabled) << name;
        const std::vector<std::string> before = f.lines();
        f.type(c.field, std::string("typed in ") + name);
        EXPECT_EQ(changedLines(before, f.lines()), std::vector<int32_t>{c.line}) << name;
    }
    EXPECT_EQ(f.editor().features[2], "typed in title") << "the title list follows the title";
}

TEST(EditorFields, SelectingTheFeatureBlockShowsItsOwnLines) {
    Opened f;
    const std::vector<std::string> opened = f.lines();
    f.select(0);
    const EditorState& e = f.editor();
    EXPECT_EQ(f.lines(), opened) << "the commit after the load writes back what was read";
    EXPECT_EQ(e.features[0], " - FEATURE DEMO - ");
    EXPECT_EQ(e.caption, "0");
    EXPECT_EQ(e.field(F::gameTitle).text, "Feature Title");
    EXPECT_FALSE(e.field(F::gameTitle).enabled);
    for (F field : {F::exePath, F::readmeFile, F::techSupport, F::requirement3, F::requirement2,
                    F::requirement1})
        EXPECT_FALSE(e.field(field).enabled) << editorControlName(field);
    EXPECT_EQ(e.field(F::rollout1).text, "Feature line one");
    EXPECT_EQ(e.field(F::rollout3).text, "Feature line three");
    EXPECT_EQ(e.field(F::layoutTitle1).text, "Feature Title");
    EXPECT_EQ(e.field(F::layoutTitle2).text, "no");
    EXPECT_FALSE(e.field(F::layoutTitle1).enabled) << "enabled only once a title block was loaded";

    const int32_t begin = f.indexOf("*BEGIN0");
    std::vector<std::string> before = f.lines();
    f.type(F::rollout1, "new rollout");
    EXPECT_EQ(changedLines(before, f.lines()), std::vector<int32_t>{begin + 3});

    f.select(1);
    f.select(0);
    EXPECT_TRUE(e.field(F::layoutTitle1).enabled);
    before = f.lines();
    f.type(F::layoutTitle1, "NEW LARGE TITLE");
    EXPECT_EQ(changedLines(before, f.lines()), std::vector<int32_t>{begin + 1});
}

TEST(EditorFields, SelectingATitleShowsItsPictures) {
    Opened f;
    f.select(3);
    EXPECT_EQ(f.editor().imagez.pixels(), f.form.sliderlistA.ItemAt(2).Picture().pixels());
    EXPECT_EQ(f.editor().subz.pixels(), f.form.SubSliderA.ItemAt(2).Picture().pixels());
}

TEST(EditorFields, NothingIsTypedIntoABlockBeforeOneIsSelected) {
    Opened f;
    const std::vector<std::string> opened = f.lines();
    for (F field : {F::gameTitle, F::rollout1, F::exePath, F::layoutTitle1})
        f.type(field, "stray");
    EXPECT_EQ(f.lines(), opened);
}

TEST(EditorFields, TitleListRowsNameTheirBlocksAcrossAGap) {
    std::vector<std::string> lines = TestDisc::discDataLines(5);
    const auto begin2 = std::find(lines.begin(), lines.end(), "*BEGIN2");
    lines.erase(begin2, begin2 + 14);
    Opened f(5, lines);
    ASSERT_EQ(f.editor().features,
              (std::vector<std::string>{"Feature Title", "Game 1", "Game 3", "Game 4"}));
    f.select(2);
    EXPECT_EQ(f.editor().caption, "3");
    EXPECT_EQ(f.editor().field(F::gameTitle).text, "Game 3");
    const std::vector<std::string> before = f.lines();
    f.type(F::gameTitle, "Renamed");
    EXPECT_EQ(changedLines(before, f.lines()), std::vector<int32_t>{f.indexOf("*BEGIN3") + 1});
    EXPECT_EQ(f.editor().features[2], "Renamed");
}

TEST(EditorFields, AShortBlockKeepsItsFieldsOffTheNextBlock) {
    std::vector<std::string> lines = TestDisc::discDataLines(4);
    // Block 2 has two requirement lines: +12 is its end marker.
    lines.erase(std::find(lines.begin(), lines.end(), "*END2") - 1);
    Opened f(4, lines);
    const std::vector<std::string> opened = f.lines();
    f.select(2);
    EXPECT_EQ(f.lines(), opened);
    EXPECT_EQ(f.editor().field(F::requirement2).text, "Pentium 133");
    EXPECT_FALSE(f.editor().field(F::requirement3).enabled);
    EXPECT_EQ(f.editor().field(F::requirement3).text, "");
}

TEST(EditorFields, ABlockCutShortAtTheEndOfTheListFailsAsTheListDoes) {
    std::vector<std::string> lines = TestDisc::discDataLines(3);
    lines.insert(lines.end(), {"*BEGIN3", "Game 3"});
    Opened f(3, lines);
    const auto count = int32_t(f.lines().size());
    f.takeLog();
    f.select(3);
    EXPECT_EQ(f.takeLog(), "error \"List index out of bounds (" + std::to_string(count) + ")\"\n");

    f.type(F::rollout1, "appended");
    EXPECT_EQ(f.lines().back(), "appended") << "the place just past the last line appends";
    const std::vector<std::string> before = f.lines();
    f.type(F::rollout3, "too far");
    EXPECT_EQ(f.takeLog(), "error \"Unable to insert a line\"\n");
    EXPECT_EQ(f.lines(), before);
}

#include "editor/EditorFixture.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::EditorFixture;

namespace {

bool samePicture(const Picture& a, const Picture& b) {
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

void open(EditorFixture& f) {
    f.form.handleEvent([&] { OpenEditor(f.form); });
}

const std::vector<EditorField> kBlockFields = {
    EditorField::gameTitle,    EditorField::rollout1,     EditorField::rollout2,
    EditorField::rollout3,     EditorField::exePath,      EditorField::readmeFile,
    EditorField::techSupport,  EditorField::requirement3, EditorField::requirement2,
    EditorField::requirement1, EditorField::layoutTitle1, EditorField::layoutTitle2};

} // namespace

TEST(OpenEditor, FirstOpeningShowsACopyOfTheFrontEndListAndNoBlock) {
    EditorFixture f(4);
    open(f);
    const EditorState& e = f.editor();
    EXPECT_EQ(f.takeLog(), "");
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.source, f.form.source);
    EXPECT_EQ(e.features, (std::vector<std::string>{"Feature Title", "Game 1", "Game 2", "Game 3"}))
        << "entry 0 is the feature block's large title until it is selected";
    EXPECT_EQ(e.lastBlockNumber, 3);
    EXPECT_EQ(e.currentBlock, 0);
    EXPECT_EQ(e.caption, "n");
    EXPECT_TRUE(e.imagez.empty());
    for (EditorField field : kBlockFields) {
        EXPECT_FALSE(e.field(field).enabled) << editorControlName(field);
        EXPECT_EQ(e.field(field).text, "") << editorControlName(field);
    }
    // The captions were filled from the sample, which has neither marker.
    for (EditorField field : {EditorField::requirementsCaption, EditorField::supportCaption}) {
        EXPECT_TRUE(e.field(field).enabled);
        EXPECT_EQ(e.field(field).text, "");
    }
}

TEST(OpenEditor, MakesTheSpareSliderItemsDrawableLikeTheLastSlot) {
    EditorFixture f(4);
    f.form.sliderlistA.ItemAt(3).setTransparentColor(0x123456);
    f.form.sliderlistA.ItemAt(4).setTransparent(false);
    open(f);
    const TPictureCollectionItem& panel = f.form.sliderlistA.ItemAt(4);
    EXPECT_EQ(panel.TransparentColor(), 0x123456u);
    EXPECT_TRUE(panel.Transparent());
    EXPECT_TRUE(panel.SystemMemory());
    EXPECT_TRUE(panel.Prepared());

    const TPictureCollectionItem& tile = f.form.SubSliderA.ItemAt(4);
    EXPECT_TRUE(samePicture(tile.Picture(), f.form.SubSliderA.ItemAt(3).Picture()));
    EXPECT_FALSE(tile.Transparent());
    EXPECT_TRUE(tile.SystemMemory());
    EXPECT_TRUE(tile.Prepared());
}

TEST(OpenEditor, SliderListsWithoutASpareFailAfterTheWorkingListIsCopied) {
    EditorFixture f(4);
    f.disc.writeSliderLists(4);
    f.form.sliderlistA.LoadListFile(f.form.disc(), "engine\\images\\slider.dxg");
    open(f);
    EXPECT_EQ(f.takeLog(), "error \"List index out of bounds (4)\"\n");
    EXPECT_TRUE(f.editor().visible);
    // The built-in sample never stays in the working list, so SAVE cannot
    // write it over the disc's data.
    EXPECT_EQ(f.editor().source, f.form.source);
    EXPECT_EQ(f.editor().features.size(), 4u);
}

TEST(OpenEditor, LaterOpeningsStartOnTheFirstTitleWithTheFieldsLocked) {
    EditorFixture f(4);
    open(f);
    f.select(2);
    f.type(EditorField::rollout1, "unsaved");
    f.editor().visible = false; // closed

    open(f);
    const EditorState& e = f.editor();
    EXPECT_EQ(e.source, f.form.source) << "edits that were not saved are lost";
    EXPECT_EQ(e.currentBlock, 1);
    EXPECT_TRUE(samePicture(e.imagez, f.form.sliderlistA.ItemAt(0).Picture()));
    EXPECT_TRUE(samePicture(e.subz, f.form.SubSliderA.ItemAt(0).Picture()));
    EXPECT_EQ(e.caption, "2") << "the caption is only set by loading a block";
    // The fields keep the text of the last opening but take no typing.
    EXPECT_EQ(e.field(EditorField::gameTitle).text, "Game 2");
    for (EditorField field : kBlockFields)
        EXPECT_FALSE(e.field(field).enabled) << editorControlName(field);
    EXPECT_EQ(e.field(EditorField::requirementsCaption).text, "System requirements:")
        << "the previous working list is still there when the captions are filled";
}

TEST(OpenEditor, OpeningAnOpenEditorReplacesTheWorkingListOnly) {
    EditorFixture f(4);
    open(f);
    f.select(3);
    NewClick(f.form);
    open(f);
    const EditorState& e = f.editor();
    EXPECT_EQ(e.source, f.form.source);
    EXPECT_EQ(e.features.size(), 4u) << "the unsaved new block is gone";
    EXPECT_EQ(e.currentBlock, 3) << "no show step: the window was already visible";
    EXPECT_FALSE(e.field(EditorField::gameTitle).enabled)
        << "the fields show a block of the replaced list until one is selected";
}

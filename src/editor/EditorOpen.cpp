// Opening the editor: the show step and the front-end's OpenEditor.
#include "editor/Editor.h"
#include "editor/EditorBlocks.h"
#include "editor/EditorFields.h"
#include "form/MainForm.h"

namespace quendra {

namespace {

// The spare item of both slider lists, `count`, one past the pictures of the
// last slot, is made drawable like the item before it.
void prepareSpareItems(TMainForm& form) {
    const int32_t count = form.state.spriteCount;
    TPictureCollectionItem& panel = form.sliderlistA.ItemAt(count);
    panel.setTransparentColor(form.sliderlistA.ItemAt(count - 1).TransparentColor());
    panel.setTransparent(true);
    panel.setSystemMemory(true);
    panel.PrepareItem();

    TPictureCollectionItem& tile = form.SubSliderA.ItemAt(count);
    tile.setPicture(form.SubSliderA.ItemAt(count - 1).Picture());
    tile.setTransparent(false);
    tile.setSystemMemory(true);
    tile.PrepareItem();
}

} // namespace

void FormShow(TMainForm& form) {
    EditorState& e = form.editor;
    const DiscDataList& sample = master();
    for (int32_t n = 0; n <= kLastScannedBlock; ++n) {
        int32_t begin = sample.FindLine(beginMarker(n));
        int32_t end = sample.FindLine(endMarker(n));
        if (begin < 0)
            continue;
        auto& lines = e.source.lines();
        lines.insert(lines.end(), 2, std::string());
        lines.insert(lines.end(), sample.lines().begin() + begin, sample.lines().begin() + end + 1);
    }
    // The scan's counter is the last block number, and it ran to the end.
    e.lastBlockNumber = kLastScannedBlock;

    if (e.features.size() >= 3) {
        e.currentBlock = 1;
        e.subz = form.SubSliderA.ItemAt(0).Picture();
        e.imagez = form.sliderlistA.ItemAt(0).Picture();
    } else {
        e.currentBlock = 0;
    }
    fillCaptionFields(e);
    // The fields now show no block of the list being opened.
    disableBlockFields(e);
}

void OpenEditor(TMainForm& form) {
    EditorState& e = form.editor;
    if (!e.visible) {
        e.visible = true;
        FormShow(form);
    }
    // The working list is the front-end's before the slider lists are
    // touched, so that a failure there cannot leave the sample in it for
    // SAVE to write.
    e.source = form.source;
    e.selectedRow = -1;
    disableBlockFields(e);
    rebuildTitleList(e, [&e](int32_t n) { return e.source.BlockLine(n, 1); });
    prepareSpareItems(form);
}

const DiscDataList& master() {
    static const DiscDataList sample({
        "*BEGIN0",
        "SAMPLE FEATURE",
        "no",
        "The feature demo of the month",
        "is described on these",
        "three lines.",
        "*END0",
        "*BEGIN1",
        "Sample Game",
        "A short description of the",
        "game on three lines, shown",
        "when the pointer is over it.",
        "SAMPLE\\SETUP.EXE",
        "Sample Game",
        "no",
        "sample.txt",
        "support@example.com",
        "Windows 95",
        "Pentium 90, 16MB RAM",
        "20MB disk space",
        "*END1",
        "*BEGIN2",
        "Another Sample",
        "Its first rollover line,",
        "its second,",
        "and its third.",
        "ANOTHER\\INSTALL.EXE",
        "Another",
        "Sample",
        "another.txt",
        "see the readme file",
        "Windows 95 or NT 4",
        "Pentium 133, 32MB RAM",
        "40MB disk space",
        "*END2",
    });
    return sample;
}

} // namespace quendra

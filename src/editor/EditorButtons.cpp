// The editor's buttons: NEW, DELETE, REFRESH, SAVE and Load Game Image.
#include "editor/Editor.h"
#include "editor/EditorBlocks.h"
#include "form/MainForm.h"

namespace quendra {

namespace {

constexpr const char* kSliderListFile = "engine\\images\\slider.dxg";

// The blank lines of a new block, from its description to its requirements.
constexpr int kNewBlockBlankLines = 11;

} // namespace

void NewClick(TMainForm& form) {
    EditorState& e = form.editor;
    const int32_t m = ++e.lastBlockNumber;
    auto& lines = e.source.lines();
    lines.emplace_back();
    lines.push_back(beginMarker(m));
    lines.emplace_back("UNTITLED");
    lines.insert(lines.end(), kNewBlockBlankLines, std::string());
    lines.push_back(endMarker(m));
    rebuildTitleList(e, [&e](int32_t n) {
        return n == 0 ? std::string("- FEATURE DEMO -") : e.source.BlockLine(n, 1);
    });
}

// Only the highest title block goes, so block numbers never get a gap and
// every title-list entry keeps naming its own block. Until a title is
// selected the current block is only the opening's default, so nothing goes.
void DeleteClick(TMainForm& form) {
    EditorState& e = form.editor;
    if (e.selectedRow < 0)
        return;
    const int32_t n = e.currentBlock;
    if (n < 1 || n != highestTitleBlock(e.source)) {
        form.platform().showMessage("Only the last title can be deleted");
        return;
    }
    // Another block's marker between the two would take that block along.
    const std::optional<BlockLines> block = wholeBlock(e.source, n);
    if (!block) {
        form.platform().showMessage("This title has no end marker");
        return;
    }
    if (auto row = titleListRow(e, n)) {
        e.features.erase(e.features.begin() + std::ptrdiff_t(*row));
        e.featureBlocks.erase(e.featureBlocks.begin() + std::ptrdiff_t(*row));
    }
    auto& lines = e.source.lines();
    lines.erase(lines.begin() + block->begin, lines.begin() + block->end + 1);
    // The next NEW takes the number just freed.
    const int32_t previous = highestTitleBlock(e.source);
    e.lastBlockNumber = previous;
    LoadBlockFields(form, previous);
    const std::optional<size_t> row = titleListRow(e, previous);
    e.selectedRow = row ? int32_t(*row) : -1;
}

void RefreshClick(TMainForm& form) {
    EditorState& e = form.editor;
    const DiscDataList& frontEnd = form.source;
    rebuildTitleList(e, [&](int32_t n) {
        // A block the front-end does not know yet shows its own title.
        const DiscDataList& from = frontEnd.present(beginMarker(n)) ? frontEnd : e.source;
        return from.BlockLine(n, 1);
    });
}

void SaveClick(TMainForm& form) {
    form.source = form.editor.source;
    SaveDiscData(form.source, form.disc(), kDiscDataFile);
}

void LoadGameImageClick(TMainForm& form,
                        const std::function<std::optional<Picture>()>& askPicture) {
    EditorState& e = form.editor;
    const int32_t n = e.currentBlock;
    if (e.selectedRow < 0 || n <= 0)
        return;
    std::optional<Picture> picture = askPicture();
    if (!picture)
        return;
    e.imagez = *picture;
    TPictureCollectionItem& item = form.sliderlistA.ItemAt(n - 1);
    item.setPicture(*picture);
    item.PrepareItem();
    form.sliderlistA.SaveListFile(form.disc(), kSliderListFile);
}

} // namespace quendra

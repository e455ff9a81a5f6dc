// The fields of the editor: selecting a block, loading it into the fields,
// writing them back, and the edits that write through on every key.
#include "editor/EditorFields.h"

#include "editor/Editor.h"
#include "editor/EditorBlocks.h"
#include "form/MainForm.h"

#include <initializer_list>

namespace quendra {

namespace {

using F = EditorField;

constexpr const char* kRequirementsMarker = "*systemrequirements";
constexpr const char* kSupportMarker = "*techsupport";

// The fields of a title block in the order they are filled and written.
constexpr std::initializer_list<F> kTitleFields = {
    F::gameTitle,  F::rollout1,    F::rollout2,     F::rollout3,     F::exePath,
    F::readmeFile, F::techSupport, F::requirement1, F::requirement2, F::requirement3};
constexpr std::initializer_list<F> kTitleOnlyFields = {
    F::exePath, F::readmeFile, F::techSupport, F::requirement1, F::requirement2, F::requirement3};
constexpr std::initializer_list<F> kRolloutFields = {F::rollout1, F::rollout2, F::rollout3};

const char* captionMarker(F field) {
    return field == F::requirementsCaption ? kRequirementsMarker : kSupportMarker;
}

int32_t offsetIn(int32_t n, F field) {
    BlockFieldOffsets offsets = blockFieldOffsets(field);
    return *(n > 0 ? offsets.title : offsets.feature);
}

// Fills a field from its line of block n; a field whose line lies outside
// the block is emptied and disabled.
void fill(EditorState& e, int32_t n, F field) {
    EditorFieldState& state = e.field(field);
    if (auto index = blockLineIndex(e.source, n, offsetIn(n, field))) {
        state.text = e.source.at(*index);
    } else {
        state.text.clear();
        state.enabled = false;
    }
}

void write(EditorState& e, int32_t n, F field) {
    if (auto index = blockLineIndex(e.source, n, offsetIn(n, field)))
        putLine(e.source, *index, e.field(field).text);
}

// The line an edit of the field writes for the current block, if any.
std::optional<int32_t> editedLineIndex(const EditorState& e, F field) {
    if (field == F::requirementsCaption || field == F::supportCaption)
        return markerLineIndex(e.source, captionMarker(field));
    const int32_t n = e.currentBlock;
    BlockFieldOffsets offsets = blockFieldOffsets(field);
    std::optional<int32_t> offset = n > 0 ? offsets.title : offsets.feature;
    if (!offset)
        return std::nullopt;
    return blockLineIndex(e.source, n, *offset);
}

// Every line of the file is one line of text, whatever a paste brought in.
void keepOnOneLine(std::string& text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
}

void setEnabled(EditorState& e, std::initializer_list<F> fields, bool enabled) {
    for (F f : fields)
        e.field(f).enabled = enabled;
}

void setTitleListEntry(EditorState& e, int32_t n, const std::string& text) {
    if (auto row = titleListRow(e, n))
        e.features[*row] = text;
}

} // namespace

BlockFieldOffsets blockFieldOffsets(EditorField field) {
    switch (field) {
    case F::gameTitle:
        return {1, 1};
    case F::rollout1:
        return {2, 3};
    case F::rollout2:
        return {3, 4};
    case F::rollout3:
        return {4, 5};
    case F::exePath:
        return {5, std::nullopt};
    case F::layoutTitle1:
        return {6, 1};
    case F::layoutTitle2:
        return {7, 2};
    case F::readmeFile:
        return {8, std::nullopt};
    case F::techSupport:
        return {9, std::nullopt};
    case F::requirement1:
        return {10, std::nullopt};
    case F::requirement2:
        return {11, std::nullopt};
    case F::requirement3:
        return {12, std::nullopt};
    case F::requirementsCaption:
    case F::supportCaption:
        return {};
    }
    return {};
}

void fillCaptionFields(EditorState& e) {
    for (F field : {F::requirementsCaption, F::supportCaption}) {
        auto index = markerLineIndex(e.source, captionMarker(field));
        e.field(field).text = index ? e.source.at(*index) : std::string();
    }
}

void disableBlockFields(EditorState& e) {
    for (F f : allEditorFields()) {
        if (f != F::requirementsCaption && f != F::supportCaption)
            e.field(f).enabled = false;
    }
}

void ClearBlockFields(EditorState& e) {
    for (F f : {F::rollout1, F::rollout2, F::rollout3, F::exePath, F::readmeFile, F::techSupport,
                F::requirement1, F::requirement2, F::requirement3})
        e.field(f).text.clear();
}

void LoadBlockFields(TMainForm& form, int32_t n) {
    EditorState& e = form.editor;
    e.caption = std::to_string(n);
    e.currentBlock = n;
    if (n != 0) {
        setEnabled(e, {F::gameTitle}, true);
        setEnabled(e, kRolloutFields, true);
        setEnabled(e, kTitleOnlyFields, true);
        for (F f : kTitleFields)
            fill(e, n, f);
        fillCaptionFields(e);
        setEnabled(e, {F::layoutTitle1, F::layoutTitle2}, true);
        fill(e, n, F::layoutTitle1);
        fill(e, n, F::layoutTitle2);
        return;
    }
    // The feature block has no lines for the title-only fields, and its
    // large title is edited in the layout title fields, which a feature block
    // leaves disabled until a title block has been loaded.
    setEnabled(e, kTitleOnlyFields, false);
    fill(e, 0, F::gameTitle);
    e.field(F::gameTitle).enabled = false;
    setEnabled(e, kRolloutFields, true);
    for (F f : {F::rollout1, F::rollout2, F::rollout3, F::layoutTitle1, F::layoutTitle2})
        fill(e, 0, f);
    fillCaptionFields(e);
}

void CommitBlockFields(TMainForm& form) {
    EditorState& e = form.editor;
    const int32_t n = e.currentBlock;
    e.caption = std::to_string(n);
    if (n != 0) {
        e.subz = form.SubSliderA.ItemAt(n - 1).Picture();
        e.imagez = form.sliderlistA.ItemAt(n - 1).Picture();
        setTitleListEntry(e, n, e.field(F::gameTitle).text);
        for (F f : kTitleFields)
            write(e, n, f);
        return;
    }
    setTitleListEntry(e, 0, " - FEATURE DEMO - ");
    for (F f : {F::layoutTitle1, F::layoutTitle2, F::rollout1, F::rollout2, F::rollout3})
        write(e, 0, f);
}

void featuresClick(TMainForm& form, size_t row) {
    EditorState& e = form.editor;
    const int32_t n = e.featureBlocks.at(row);
    e.selectedRow = int32_t(row);
    ClearBlockFields(e);
    LoadBlockFields(form, n);
    CommitBlockFields(form);
}

void FieldKeyUp(TMainForm& form, EditorField field) {
    EditorState& e = form.editor;
    EditorFieldState& state = e.field(field);
    // A disabled field takes no keys.
    if (!state.enabled)
        return;
    keepOnOneLine(state.text);
    const std::optional<int32_t> index = editedLineIndex(e, field);
    // A marker in a field would re-point every lookup of that block or
    // section, so the field goes back to the line it shows.
    if (isBlockMarkerLine(state.text)) {
        form.platform().showMessage("A field cannot hold a block marker");
        state.text = index && *index < e.source.count() ? e.source.at(*index) : std::string();
        return;
    }
    if (!index)
        return;
    putLine(e.source, *index, state.text);
    if (field == F::gameTitle)
        setTitleListEntry(e, e.currentBlock, state.text);
}

} // namespace quendra

#pragma once

#include "discdata/DiscData.h"
#include "formats/Picture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

class JsonWriter;

// The text fields of the editor window, by what they hold: the lines of a
// block in the order the block keeps them, then the two captions that every
// block shares.
enum class EditorField {
    gameTitle,
    rollout1,
    rollout2,
    rollout3,
    exePath,
    layoutTitle1,
    layoutTitle2,
    readmeFile,
    techSupport,
    requirement1,
    requirement2,
    requirement3,
    requirementsCaption,
    supportCaption,
};

inline constexpr size_t kEditorFieldCount = 14;

// The field's control name on the form ("title", "Edit4", ...), which scripts
// type into and the state dump lists it under.
const char* editorControlName(EditorField field);
std::optional<EditorField> editorFieldOfControl(std::string_view controlName);
// Every field, in the order of their control names, as the state dump lists
// them.
const std::array<EditorField, kEditorFieldCount>& allEditorFields();

struct EditorFieldState {
    std::string text;
    bool enabled = false;
};

// The disc data editor window `Tform1` as the core sees it: the contents of
// its controls and the editor's own state. The window on screen mirrors it.
struct EditorState {
    bool visible = false;
    std::string caption = "n";
    // The block shown in the fields.
    int32_t currentBlock = 0;
    // The highest block number found by the last scan of a list.
    int32_t lastBlockNumber = 0;

    // The working list `source`: every field edit lands here at once.
    DiscDataList source;
    // The title list `features`, one entry per block in block order, and the
    // block number each entry stands for.
    std::vector<std::string> features;
    std::vector<int32_t> featureBlocks;
    // The selected row of the title list, -1 for none (so after every
    // opening, until a title is selected).
    int32_t selectedRow = -1;

    // The game picture `imagez` and thumbnail `subz`; empty shows the
    // default icon.
    Picture imagez;
    Picture subz;

    // Only the localised captions are editable before a block is loaded.
    std::array<EditorFieldState, kEditorFieldCount> fields{
        {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"", true}, {"", true}}};

    EditorFieldState& field(EditorField f) { return fields[size_t(f)]; }
    const EditorFieldState& field(EditorField f) const { return fields[size_t(f)]; }
};

// The editor as the "editor" object of the state dump: visible, caption,
// currentBlock, lastBlockNumber, selectedRow, fields {name: {text, enabled}}, features,
// source.
void writeEditorState(JsonWriter& j, const EditorState& editor);

} // namespace quendra

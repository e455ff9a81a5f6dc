#pragma once

#include "form/EditorState.h"

#include <optional>

namespace quendra {

// The line of a block that a field shows and edits: its offset from the
// begin marker in a title block and in the feature block (nothing where the
// field has no line there). The two localised captions are not tied to a
// block and have neither.
struct BlockFieldOffsets {
    std::optional<int32_t> title;
    std::optional<int32_t> feature;
};
BlockFieldOffsets blockFieldOffsets(EditorField field);

// Fills the two caption fields with the lines after "*systemrequirements"
// and "*techsupport" of the working list (empty where a marker is missing).
void fillCaptionFields(EditorState& editor);

// Disables every field but the two captions until a block is loaded, so that
// nothing is typed into lines the fields do not show.
void disableBlockFields(EditorState& editor);

} // namespace quendra

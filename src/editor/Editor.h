#pragma once

#include "form/EditorState.h"
#include "formats/Picture.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quendra {

class TMainForm;

// The disc data editor `Tform1`. Its state lives in `form.editor`; these are
// its event handlers and the front-end's `OpenEditor`. Errors are raised to
// the caller, which shows them the way the window system does.

// Shows the editor on a copy of the front-end's disc data list and gives the
// slider lists the spare item the editor works with.
void OpenEditor(TMainForm& form);

// The window becoming visible: the built-in sample goes into the working
// list, the current block is reset and the localised captions are filled.
void FormShow(TMainForm& form);

// A change of selection in the title list `features` to `row`.
void featuresClick(TMainForm& form, size_t row);

void ClearBlockFields(EditorState& editor);
// Fills the fields from block n of the working list; n becomes the current
// block.
void LoadBlockFields(TMainForm& form, int32_t n);
// Writes the fields back into the current block and shows its pictures.
void CommitBlockFields(TMainForm& form);

// A key released in a field: its whole text goes into its line at once.
void FieldKeyUp(TMainForm& form, EditorField field);

// NEW: appends an "UNTITLED" block after the last one.
void NewClick(TMainForm& form);
// DELETE: removes the current block, which must be the highest title block.
void DeleteClick(TMainForm& form);
// REFRESH: the title list again, with the titles of the front-end's list.
void RefreshClick(TMainForm& form);
// SAVE: the front-end takes the working list and writes the disc data file.
void SaveClick(TMainForm& form);
// Load Game Image: `askPicture` is the picture-open dialog and loader
// (nothing when cancelled); the picture replaces the current title's slider
// picture, and the slider list is written back to its file.
void LoadGameImageClick(TMainForm& form, const std::function<std::optional<Picture>()>& askPicture);

// The hidden built-in sample list `master`.
const DiscDataList& master();

} // namespace quendra

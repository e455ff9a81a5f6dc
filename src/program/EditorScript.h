#pragma once

#include "formats/Picture.h"
#include "program/Script.h"

#include <functional>
#include <string>

namespace quendra {

class TMainForm;

// Runs one `editor ...` script command the way a user works the editor
// window: open, select N (a row of the title list), type FIELD TEXT (the
// field's whole new text, then a key released in it), new, delete, refresh,
// save, load-image FILE (the file chosen in the picture dialog, read by
// `loadPicture`). Errors of the editor go to the form's error box; a command
// a user could not give (the window closed, no such row or field) throws
// ScriptError.
void runEditorCommand(TMainForm& form, const ScriptCommand& command,
                      const std::function<Picture(const std::string& file)>& loadPicture);

} // namespace quendra

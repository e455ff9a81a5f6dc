#pragma once

namespace quendra {

// Whether this is an editor's machine: drive c: holds editorstation.txt (in
// any letter case). The file belongs to the machine, not to the disc, so it
// counts whether the disc is a folder or an image.
bool isEditorStation();

} // namespace quendra

#include "form/EditorStation.h"

#include "common/DiscPaths.h"

namespace quendra {

bool isEditorStation() {
    // A drive letter resolves through the drive map whatever the disc root.
    return DiscPaths("/").exists("c:/editorstation.txt");
}

} // namespace quendra

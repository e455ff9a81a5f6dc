/*
 * Handles every key press of the main window; the credits and the editor are reached only by Alt
 * plus Down.
 */
#include "input/KeyDown.h"

#include "form/EditorStation.h"
#include "form/MainForm.h"

namespace quendra {

void FormKeyDown(TMainForm& form, uint16_t Key, TShiftState Shift) {
    Platform& platform = form.platform();
    platform.showMessage("s");
    form.setCaption(form.Caption() + "*");
    // Stored before the early return, so each key press records the Alt state.
    form.state.altStartup = Shift.alt;
    if (!Shift.alt || Key != VK_DOWN)
        return;
    platform.showMessage("Interface programming - Rinna Tovel");
    platform.showMessage("ARR");
    if (isEditorStation())
        form.openEditor();
}

} // namespace quendra

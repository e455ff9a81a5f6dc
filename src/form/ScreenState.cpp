/*
 * Sets the start values that the creation handler resets. Fields it leaves out, such as the
 * sprites, spriteCount and the captions, keep their values.
 */
#include "form/ScreenState.h"

namespace quendra {

void FormCreate(ScreenState& state) {
    state.pendingUrl.clear();
    state.unfolding = true;
    state.firstFrame = true;
    state.labelsHidden = true;
    state.featureTextPending = true;
    state.unfoldBoost = 0;
    state.navigatePending = false;
    state.activated = false;
    state.textFirst = 0;
    state.textLast = 0;
    state.hoverBlockLine = 0;
    state.lastHoverTile = -1;
    state.selectedSlot = 0;
    state.shownSlot = 0;
    state.panelState = 0;
    state.activeSection = kNoZone;
    state.menuHeight = 0;
    state.pendingCommand.clear();
    state.currentBanner = 1;
}

} // namespace quendra

// The slide of the large title panels: the shown panel goes up, the slot
// switches, and the selected panel comes down until it rests.
#include "common/ScreenGeometry.h"
#include "discdata/DiscData.h"
#include "menu/FrameSteps.h"

namespace quendra {

namespace {
constexpr int32_t kSlideStep = 20;
} // namespace

void hangActionPictures(ScreenState& s, const Sprite& panel) {
    s.installButton.y = panel.y + kInstallPictureDrop;
    s.viewButton.y = panel.y + kViewPictureDrop;
    s.printButton.y = panel.y + kPrintPictureDrop;
}

void panelStateStep(ScreenState& s, const DiscDataList& source) {
    Sprite& shown = shownPanel(s);
    const int32_t shownHeight = pictureHeight(shown);
    if (s.panelState == 1 && shown.y > kPanelClosedBottom - shownHeight) {
        shown.Move(-kSlideStep);
        hangActionPictures(s, shown);
    } else if (s.panelState == 1) {
        shown.y = kPanelParkedBottom - shownHeight;
        s.shownSlot = s.selectedSlot;
        s.labelsHidden = false;
        s.textFirst = source.FindLine(beginMarker(s.selectedSlot));
        s.textLast = source.FindLine(endMarker(s.selectedSlot)) - 1;
        // A page asked for in this very frame is still shown by the frame's
        // page step, and the selected panel opens behind it, as it does for
        // a request made earlier in the closing. Dropping the request here
        // would lose the page and leave the new title's panel parked.
        s.panelState = -1;
    }

    Sprite& selected = selectedPanel(s);
    if (s.panelState == -1 && selected.y < kPanelSnapOpenY) {
        selected.Move(kSlideStep);
        hangActionPictures(s, selected);
    } else if (s.panelState == -1) {
        s.panelState = 0;
        selected.y = kPanelOpenY;
        hangActionPictures(s, selected);
    }
}

void drawActionPictures(Frame& f) {
    ScreenState& s = f.s;
    drawSprite(f, s.installButton);
    if (s.selectedSlot != 0 && s.shownSlot != 0) {
        drawSprite(f, s.installButton);
        drawSprite(f, s.viewButton);
        drawSprite(f, s.printButton);
    }
    f.back.ReleaseCanvas();
}

} // namespace quendra

#include "menu/FrameLoop.h"

#include "app/MainForm.h"

namespace quendra {

void DXTimerTimer(TMainForm& form) {
    TDXDraw& screen = form.DxDraw;
    if (!screen.IsReadyToDraw())
        return;
    ScreenState& s = form.state;
    TDrawSurface& back = screen.BackBuffer();

    // Black background pixels are left out, so those places keep what the
    // previous frame drew there.
    DrawRect(back, 0, 0, SurfaceBounds(*s.background), s.background.get(), true);
    back.ReleaseCanvas();
    RecoverSurface(*s.background);

    if (s.firstFrame) {
        form.controls.curtains.visible = false;
        s.firstFrame = false;
        s.shownSlot = 0;
    }

    back.ReleaseCanvas();
    screen.Present();
}

} // namespace quendra

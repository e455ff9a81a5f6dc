#pragma once

namespace quendra {

class TDrawSurface;

// Where the screen shows its back buffer: the window of the Qt front end, or
// the headless driver's picture of the window. Each implementation places the
// buffer's top-left pixel at the screen control's top-left client pixel and
// clips to what is visible of the control.
class ScreenOutput {
  public:
    virtual ~ScreenOutput() = default;
    virtual void present(const TDrawSurface& backBuffer) = 0;
};

} // namespace quendra

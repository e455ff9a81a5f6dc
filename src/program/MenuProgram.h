#pragma once

#include "banners/BannerRandom.h"
#include "form/MainForm.h"
#include "formats/Picture.h"
#include "input/KeyDown.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quendra {

class ScreenOutput;
struct ScriptCommand;

// The program: the main form with each of its events connected to its
// handler, here and nowhere else. The window, the headless driver and the
// tests build one and feed it the program's inputs; each input runs as the
// window system runs an event handler, so an error ends it in the
// application's error box and the program goes on.
class MenuProgram {
  public:
    // Creates the main form on the machine's parts, and its FormCreate runs;
    // the screen sets itself up when the window is first shown. Without
    // `audio` the program plays no sound; `loadPicture` reads the picture file
    // chosen for the editor's Load Game Image. Every file of the disc, a
    // folder or an image, is read through `disc`, which outlives the program.
    MenuProgram(Platform& platform, TimerHost& timers, const DiscFileAccess& disc,
                AudioDevice* audio = nullptr,
                std::function<Picture(const std::string& file)> loadPicture = {});
    MenuProgram(const MenuProgram&) = delete;
    MenuProgram& operator=(const MenuProgram&) = delete;

    TMainForm& form() { return form_; }
    const TMainForm& form() const { return form_; }

    // Where the screen presents its frames; null presents nowhere.
    void setScreenOutput(ScreenOutput* output);

    // The main window was first shown: the screen initialises and start-up
    // loads the disc.
    void windowShown();
    // The application became active or inactive: the one way activation
    // reaches the frame timer and the form.
    void setApplicationActive(bool active);
    // The main window became the active window of an active application.
    void mainWindowActivated();
    // One pass of the application's idle loop at `nowMs` (a steady clock):
    // a frame when the frame timer ticks.
    void idle(int64_t nowMs);
    // The pointer moved to client (x, y) over the screen.
    void pointerMove(int32_t x, int32_t y);
    // A button was pressed over the screen; every button acts the same.
    void pointerPress();
    // A key went down in the main window (its Windows virtual-key code).
    void key(uint16_t code, TShiftState shift);
    // A navigation to `url` started from the page shown (`fromDiscPage`: a
    // page of the disc), as a link would start it. Answers whether the page
    // view may go there.
    bool followLink(std::string_view url, bool fromDiscPage);
    // A click on the banner control named `control` ("adbanner",
    // "GIFImage1" or "GIFImage2"); false for any other name.
    bool bannerClick(std::string_view control);
    // An `editor ...` command worked in the editor window (see
    // runEditorCommand).
    void editorCommand(const ScriptCommand& command);
    // The user asked the program to end (a stop signal): it shuts down as
    // its Exit does.
    void stop();

    // Called after every frame, so that a window can bring its controls in
    // line with the screen.
    std::function<void()> onFrameDrawn;

  private:
    void frame();
    void openEditor();

    Platform& platform_;
    std::function<Picture(const std::string&)> loadPicture_;
    TMainForm form_;
    // The run's one generator for the middle banner.
    BannerRandom bannerRandom_;
};

} // namespace quendra

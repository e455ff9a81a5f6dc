#pragma once

#include "common/DiscFileAccess.h"
#include "common/TimerHost.h"
#include "formats/Color.h"
#include "formats/Gif.h"
#include "gif/GifComposite.h"
#include "gif/GifPlacement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

enum class TThreadPriority {
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// How the control wants its view repainted: Ordinary is a normal repaint of the
// whole control, whenever the view gets to it; Animation is a frame change that
// the view paints at once over the picture rectangles, without flicker.
enum class GifRepaint { Ordinary, Animation };

// The animated GIF picture control: loads a GIF file, shows frame 1 and plays
// the animation on a message-loop timer. It has no window of its own; a view
// paints it (composite, mask and rectangles below) and reports back each paint
// through paintHappened(); the paint that answers the control's own ordinary
// repaint request is what starts the tick timer after a load.
class TGIFImage {
  public:
    explicit TGIFImage(TimerHost& timers);
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    bool Animate = false;
    bool Loop = false; // repeat for ever, ignoring the file's repeat count
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    bool StretchRatio = false;
    bool StretchBigOnly = false;
    bool Tile = false;
    bool Opaque = false; // paint Color behind the picture
    bool FirstImageOnly = false;
    // Kept as set; the animation always ticks on the user-interface thread, as
    // the program runs it.
    bool Threaded = false;
    TThreadPriority ThreadPriority = TThreadPriority::tpNormal;
    bool DoubleBuffered = true;
    bool Visible = true;
    TColor Color = 0x80000005; // the window colour of the desktop scheme
    int Width = 0, Height = 0; // client size; AutoSize sets it on load

    int Speed() const { return speed_; }
    void setSpeed(int percent);

    std::function<void()> OnClick;
    std::function<void()> OnChanging;
    std::function<void()> OnChange;
    std::function<void()> OnWrapAnimation;
    std::function<bool(int percent)> OnProgress; // false refuses the load
    // The view's hook: the control asks to be repainted.
    std::function<void(GifRepaint)> OnRepaint;

    // Loads and shows a GIF file; never raises. A missing file returns false and
    // leaves everything as it is. Otherwise the animation stops and the old
    // picture goes; on success frame 1 is shown and true returned, the
    // animation starting at the next paint; on failure no picture is left.
    bool LoadGif(const std::filesystem::path& file);
    // The same for a file of the disc.
    bool LoadGif(const DiscFileAccess& disc, std::string_view fileName);

    // Called by the view after every paint. The first paint after the control
    // asked for an ordinary repaint starts the tick timer with the current
    // frame's time when it is not running, or stops it when there is nothing to
    // animate; it never changes a running timer. Any other paint (the window
    // repainting for its own reasons, a picture taken of the window) leaves
    // the timing alone, so each frame stays for its own time however often the
    // view paints.
    void paintHappened();
    // Asks the view for an ordinary repaint (after changing Visible, AutoSize,
    // layout or colour).
    void Invalidate();
    // A click inside the control's bounds, whatever is painted there.
    void Click();

    bool HasPicture() const { return picture_ != nullptr; }
    const GifPicture* Picture() const { return picture_.get(); }
    const GifComposite* Composite() const { return composite_.get(); }
    // Draw the composite through its mask (the first frame is transparent), or
    // copy it opaque.
    bool PaintsThroughMask() const;
    // Where the composite goes in the client area; empty without a picture.
    std::vector<GifRect> PictureRects() const;

    int CurrentFrame() const { return current_; } // 1-based: the frame the next tick shows
    int ShownFrame() const {
        return shown_;
    } // 1-based: the frame composed last; 0 without a picture
    int Passes() const { return passes_; }
    int RepeatCount() const { return repeatCount_; }
    bool AnimationEnded() const { return ended_; }
    bool TimerActive() const { return tickTimer_.Enabled(); }

  private:
    // Shows the GIF file's bytes; nothing stands for a file that could not be
    // read.
    bool show(const std::optional<std::string>& bytes);
    void tick();
    void showCurrentFrame();
    bool canAnimate() const;
    int64_t frameTime(int frame) const;
    void repaint(GifRepaint kind);

    TimerHost& timers_;
    IntervalTimer tickTimer_;
    int speed_ = 100;
    std::unique_ptr<GifPicture> picture_;
    std::unique_ptr<GifComposite> composite_;
    uint64_t loads_ = 0; // tells a tick that a handler loaded another file
    int current_ = 1;
    int shown_ = 0;
    int passes_ = 1;
    int repeatCount_ = 1;
    bool ended_ = false;
    bool firstTick_ = true;
    bool paintAsked_ = false; // an ordinary repaint was asked for and not yet painted
};

} // namespace quendra

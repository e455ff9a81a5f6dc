/*
 * Runs the GIF control. A load decodes the file, shows frame 1 and asks for an ordinary repaint,
 * and the report of that paint starts the tick timer. Each tick then disposes the previous frame,
 * composes the next and asks for an animation repaint. Frame numbers are 1-based here and 0-based
 * in the composite.
 */
#include "gif/GifImage.h"

#include "common/DiscFiles.h"
#include "common/Error.h"

#include <algorithm>
#include <system_error>

namespace quendra {

namespace {

// Shortest time a frame stays on screen at Speed 100.
constexpr int64_t kMinFrameTimeMs = 50;
// A GIF file larger than this is not read at all.
constexpr uintmax_t kMaxGifFileBytes = 256u << 20;

} // namespace

TGIFImage::TGIFImage(TimerHost& timers) : timers_(timers), tickTimer_(timers) {
    tickTimer_.OnTimer = [this] { tick(); };
}

void TGIFImage::setSpeed(int percent) {
    // Kept at least 1 so frameTime never divides by zero.
    speed_ = std::max(percent, 1);
}

bool TGIFImage::LoadGif(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    std::optional<std::string> bytes;
    const uintmax_t size = std::filesystem::file_size(file, error);
    // A size that cannot be read or exceeds the limit leaves bytes empty, and show treats that as
    // a failed load.
    if (!error && size <= kMaxGifFileBytes) {
        try {
            bytes = readFileBytes(file, file.string());
        } catch (const Error&) {
        }
    }
    return show(bytes);
}

bool TGIFImage::LoadGif(const DiscFileAccess& disc, std::string_view fileName) {
    const std::optional<uint64_t> size = disc.fileSize(fileName);
    if (!size)
        return false;
    std::optional<std::string> bytes;
    if (*size <= kMaxGifFileBytes) {
        try {
            bytes = disc.readFile(fileName);
        } catch (const Error&) {
        }
    }
    return show(bytes);
}

bool TGIFImage::show(const std::optional<std::string>& bytes) {
    tickTimer_.setEnabled(false);
    // The composite refers to the picture, so it goes first.
    composite_.reset();
    picture_.reset();
    ++loads_;
    current_ = 1;
    shown_ = 0;
    passes_ = 1;
    repeatCount_ = 1;
    ended_ = false;
    firstTick_ = true;

    std::optional<GifPicture> decoded;
    if (bytes)
        decoded = decodeGif(*bytes, {FirstImageOnly, OnProgress});
    if (!decoded) {
        // A failed load still asks for a repaint; its paint finds nothing to animate and keeps the
        // timer off.
        repaint(GifRepaint::Ordinary);
        return false;
    }
    picture_ = std::make_unique<GifPicture>(std::move(*decoded));
    repeatCount_ = picture_->repeatCount;
    composite_ = std::make_unique<GifComposite>(*picture_);
    if (AutoSize) {
        Width = picture_->width;
        Height = picture_->height;
    }
    composite_->compose(0);
    shown_ = 1;
    repaint(GifRepaint::Ordinary);
    return true;
}

int64_t TGIFImage::frameTime(int frame) const {
    const int64_t delay = picture_->frames[size_t(frame - 1)].delay;
    // Delays under 50 ms are raised to 50, then scaled by Speed: 20 ms at Speed 200 gives 50 * 100
    // / 200 = 25 ms.
    return std::max(delay, kMinFrameTimeMs) * 100 / speed_;
}

bool TGIFImage::canAnimate() const {
    return Animate && picture_ && picture_->frames.size() > 1 && !ended_;
}

void TGIFImage::paintHappened() {
    if (!paintAsked_)
        return;
    paintAsked_ = false;
    if (!canAnimate()) {
        tickTimer_.setEnabled(false);
    } else if (!tickTimer_.Enabled()) {
        tickTimer_.setInterval(frameTime(current_));
        tickTimer_.setEnabled(true);
    }
}

void TGIFImage::showCurrentFrame() {
    if (current_ == 1) {
        // Each pass starts on the cleared picture, as after the load: banner
        // files are drawn for browsers, which do the same, and many leave
        // shapes standing on their last frame (disposal "none", optimisers
        // that keep the previous frame) that must not carry into frame 1.
        composite_->clear();
    } else {
        composite_->dispose(current_ - 2);
    }
    composite_->compose(current_ - 1);
    shown_ = current_;
}

void TGIFImage::tick() {
    if (!Animate || !picture_)
        return;
    const int64_t started = timers_.nowMs();
    const uint64_t load = loads_;
    const int frames = int(picture_->frames.size());

    if (OnChanging)
        OnChanging();
    // A handler that loaded another file has reset every field; going on would move the new
    // picture past frame 1.
    if (loads_ != load)
        return;
    if (firstTick_) {
        // Frame 1 has been on screen since the load; this tick only re-arms.
        firstTick_ = false;
    } else {
        showCurrentFrame();
        repaint(GifRepaint::Animation);
        if (loads_ != load)
            return;
    }

    // The interval is the time of the frame now on screen less what handlers and the repaint took,
    // at least 1 ms: 100 ms with 30 spent gives 70.
    const int64_t spent = timers_.nowMs() - started;
    tickTimer_.setInterval(std::max<int64_t>(frameTime(current_) - spent, 1));

    const bool wrapped = current_ == frames;
    // With a repeat count of 2, the first wrap makes passes_ 2 and restarts, and the second makes
    // it 3 and ends. With Loop or a count of 0, passes_ is not counted and the animation never
    // ends.
    if (!wrapped) {
        ++current_;
    } else if (!Loop && repeatCount_ > 0 && ++passes_ > repeatCount_) {
        // Ended: the last frame stays on screen.
        ended_ = true;
        tickTimer_.setEnabled(false);
    } else {
        current_ = 1;
    }

    if (OnChange)
        OnChange();
    // Also fires on the wrap that ends the animation.
    if (wrapped && OnWrapAnimation)
        OnWrapAnimation();
}

void TGIFImage::repaint(GifRepaint kind) {
    if (kind == GifRepaint::Ordinary)
        paintAsked_ = true;
    if (OnRepaint)
        OnRepaint(kind);
}

void TGIFImage::Invalidate() {
    repaint(GifRepaint::Ordinary);
}

void TGIFImage::Click() {
    if (OnClick)
        OnClick();
}

bool TGIFImage::PaintsThroughMask() const {
    return composite_ && composite_->hasMask() && picture_->frames.front().transparent;
}

std::vector<GifRect> TGIFImage::PictureRects() const {
    if (!picture_)
        return {};
    return pictureRects(Width, Height, picture_->width, picture_->height,
                        {Center, Stretch, StretchRatio, StretchBigOnly, Tile});
}

} // namespace quendra

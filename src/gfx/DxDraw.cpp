/*
 * Sets the screen up and tears it down around the back buffer and the image lists that connect to
 * it. Initialize sizes the buffer, initialises each list, fires OnInitialize, then prepares every
 * item. A failure making the buffer tears down and rethrows. Teardown finalises lists and fires
 * OnFinalize, and frees the buffer even when that handler throws. Present ends the frame and hands
 * the buffer to the output.
 */
#include "gfx/DxDraw.h"

#include "common/Error.h"
#include "gfx/ImageList.h"
#include "gfx/ScreenOutput.h"

#include <algorithm>
#include <exception>

namespace quendra {

TDXDraw::TDXDraw() = default;

TDXDraw::~TDXDraw() {
    Finalize();
    for (TDXImageList* list : imageLists_) {
        // Lists outliving the screen no longer point at it.
        list->dxDraw_ = nullptr;
    }
}

void TDXDraw::setSurfaceSize(int32_t width, int32_t height) {
    surfaceWidth_ = width;
    surfaceHeight_ = height;
}

void TDXDraw::Initialize() {
    if (initialized_) {
        return;
    }
    try {
        // A buffer with no pixels could never be shown: as unmakeable as an absurd one.
        if (surfaceWidth_ <= 0 || surfaceHeight_ <= 0) {
            throw Error(formatMessage("%s cannot be made", {"Surface"}));
        }
        backBuffer_.setSize(surfaceWidth_, surfaceHeight_);
        backBuffer_.setSystemMemory(true);
        initialized_ = true;
    } catch (...) {
        // Runs with initialized_ still false, so lists are finalised and the buffer emptied after
        // a partial setup.
        tearDown();
        throw;
    }
    // The handlers may connect or drop lists; work on the lists as they are now.
    std::vector<TDXImageList*> lists = imageLists_;
    for (TDXImageList* list : lists) {
        list->Initialize();
    }
    if (OnInitialize) {
        OnInitialize();
    }
    // Taken again: OnInitialize may have connected or dropped lists.
    lists = imageLists_;
    for (TDXImageList* list : lists) {
        list->prepareAllItems();
    }
}

void TDXDraw::Finalize() {
    if (initialized_) {
        tearDown();
    }
}

void TDXDraw::tearDown() {
    // Keeps IsReadyToDraw false while lists and OnFinalize run.
    finalizing_ = true;
    std::vector<TDXImageList*> lists = imageLists_;
    for (TDXImageList* list : lists) {
        list->Finalize();
    }
    std::exception_ptr failure;
    if (OnFinalize) {
        try {
            OnFinalize();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Reached even when OnFinalize threw; its exception is rethrown only after the state is
    // cleared.
    backBuffer_.setSize(0, 0);
    initialized_ = false;
    finalizing_ = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool TDXDraw::IsReadyToDraw() const {
    return initialized_ && !finalizing_ && !backBuffer_.empty();
}

void TDXDraw::Present() {
    // What a frame drew is all in the pixels before anyone sees them.
    backBuffer_.endFrame();
    if (output_ != nullptr && IsReadyToDraw()) {
        output_->present(backBuffer_);
    }
}

std::unique_ptr<TDrawSurface> TDXDraw::CreateSurface() const {
    return std::make_unique<TDrawSurface>();
}

void TDXDraw::connect(TDXImageList& list) {
    // A list already connected is not added twice, so it is initialised and finalised once per
    // pass.
    if (std::find(imageLists_.begin(), imageLists_.end(), &list) == imageLists_.end()) {
        imageLists_.push_back(&list);
    }
}

void TDXDraw::disconnect(TDXImageList& list) {
    std::erase(imageLists_, &list);
}

} // namespace quendra

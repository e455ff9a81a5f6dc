#include "gfx/FrameJournal.h"

namespace quendra {

void FrameJournal::begin(bool pixelsAsLeft) {
    current_.clear();
    waiting_.clear();
    recording_ = true;
    repeatable_ = true;
    // Pixels changed since the previous frame ended (or never described)
    // say nothing about what this frame would leave.
    departed_ = !previousKnown_ || !pixelsAsLeft;
}

void FrameJournal::draw(std::string description, Drawing drawing, bool repeatable) {
    if (!repeatable)
        repeatable_ = false;
    if (!departed_ && (!repeatable || current_.size() >= previous_.size() ||
                       previous_[current_.size()] != description))
        depart();
    current_.push_back(std::move(description));
    if (departed_)
        drawing();
    else
        waiting_.push_back(std::move(drawing));
}

void FrameJournal::end() {
    if (!departed_ && current_.size() != previous_.size())
        depart();
    recording_ = false;
    // A frame that drew what the previous one drew leaves its drawings unrun.
    waiting_.clear();
    previous_.swap(current_);
    previousKnown_ = repeatable_;
}

void FrameJournal::abandon() {
    depart();
    recording_ = false;
    previousKnown_ = false;
}

void FrameJournal::depart() {
    departed_ = true;
    for (Drawing& drawing : waiting_)
        drawing();
    waiting_.clear();
}

} // namespace quendra

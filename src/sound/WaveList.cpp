/*
 * Keeps a form's named sounds and maps each onto voices of a mixer. An item becomes initialised
 * only when the list has a mixer and the item has a decoded sound, and setWave re-initialises
 * against the list's mixer if the list is already started. One-shot plays use a pool of buffer
 * voices, reused once idle, so plays can overlap. Looping plays restart the single template voice.
 * finalize removes every voice the item added and detaches it from the mixer.
 */
#include "sound/WaveList.h"

#include "common/Error.h"
#include "common/Text.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quendra {

TWaveCollectionItem::~TWaveCollectionItem() {
    finalize();
}

void TWaveCollectionItem::setName(std::string_view name) {
    name_ = name;
    // The stamp comes from a counter shared by the whole list, so FindWave can tell which of
    // several same-named items was named last.
    nameStamp_ = ++list_.nameStamps_;
}

void TWaveCollectionItem::setWave(std::string bytes) {
    std::shared_ptr<const PcmSound> sound;
    // The bytes are decoded before anything is released, so if readWave throws, the old sound and
    // its voices stay in place.
    if (!bytes.empty())
        sound = std::make_shared<const PcmSound>(readWave(bytes));
    finalize();
    wave_ = std::move(bytes);
    sound_ = std::move(sound);
    if (list_.mixer_)
        initialize(*list_.mixer_);
}

void TWaveCollectionItem::initialize(Mixer& mixer) {
    // An item that already has a mixer, or has no sound, is left alone, so repeated Initialize
    // calls add no duplicate template voices.
    if (mixer_ || !sound_)
        return;
    mixer_ = &mixer;
    template_ = mixer.addVoice(sound_);
}

void TWaveCollectionItem::finalize() {
    if (!mixer_)
        return;
    mixer_->removeVoice(template_);
    for (Mixer::VoiceId id : buffers_)
        mixer_->removeVoice(id);
    buffers_.clear();
    mixer_ = nullptr;
}

void TWaveCollectionItem::PlayWave(bool wait) {
    if (!mixer_)
        return;
    if (Looped) {
        mixer_->play(template_, true);
        return;
    }
    // Idle buffers are found by asking the mixer, because a one-shot voice stops playing by itself
    // when it reaches its end.
    auto idle = std::find_if(buffers_.begin(), buffers_.end(),
                             [this](Mixer::VoiceId id) { return !mixer_->playing(id); });
    Mixer::VoiceId buffer;
    if (idle != buffers_.end()) {
        buffer = *idle;
    } else if (MaxPlayingCount > 0 && buffers_.size() >= size_t(MaxPlayingCount)) {
        // All in use: the oldest is cut off and becomes the newest.
        buffer = buffers_.front();
        // With buffers [3, 4, 5] and MaxPlayingCount 3, voice 3 is restarted and the order becomes
        // [4, 5, 3].
        std::rotate(buffers_.begin(), buffers_.begin() + 1, buffers_.end());
    } else {
        buffer = mixer_->addVoice(sound_);
        buffers_.push_back(buffer);
    }
    mixer_->play(buffer, false);
    // Waiting polls the mixer every 10 ms on the calling thread.
    while (wait && mixer_->playing(buffer))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TWaveCollectionItem& TDXWaveList::Add() {
    // The item's constructor is private and only friends can call it, so the item is created with
    // new here and not with make_unique.
    items_.push_back(std::unique_ptr<TWaveCollectionItem>(new TWaveCollectionItem(*this)));
    return *items_.back();
}

TWaveCollectionItem& TDXWaveList::Items(int index) {
    if (index < 0 || index >= Count())
        throw Error(messages::listIndexOutOfBounds(index));
    return *items_[size_t(index)];
}

TWaveCollectionItem& TDXWaveList::FindWave(std::string_view name) {
    TWaveCollectionItem* found = nullptr;
    // The strictly greater stamp makes the most recently named match win, whatever its position in
    // the list.
    for (auto& item : items_)
        if (sameText(item->name_, name) && (!found || item->nameStamp_ > found->nameStamp_))
            found = item.get();
    if (!found)
        throw Error(formatMessage("Wave '%s' not found", {std::string(name)}));
    return *found;
}

void TDXWaveList::Initialize(Mixer& mixer) {
    // The mixer is stored before the items are initialised, so sounds assigned later start on it
    // through setWave.
    mixer_ = &mixer;
    for (auto& item : items_)
        item->initialize(mixer);
}

void TDXWaveList::Finalize() {
    for (auto& item : items_)
        item->finalize();
    mixer_ = nullptr;
}

} // namespace quendra

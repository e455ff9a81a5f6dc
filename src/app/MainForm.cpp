#include "app/MainForm.h"

namespace quendra {

TMainForm::TMainForm(Platform& platform, TimerHost& timers, DiscPaths paths)
    : platform_(platform), timers_(timers), paths_(std::move(paths)) {}

void TMainForm::FormCreate() { quendra::FormCreate(state); }

void TMainForm::setCaption(const std::string& text) {
    caption_ = text;
    platform_.setCaption(text);
}

} // namespace quendra

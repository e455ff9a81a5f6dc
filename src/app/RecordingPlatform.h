#pragma once

#include "app/EffectLog.h"
#include "app/Platform.h"

namespace quendra {

// The platform of the script driver: every effect becomes a line of the
// effect log, and message boxes are answered at once.
class RecordingPlatform : public Platform {
public:
    explicit RecordingPlatform(std::ostream& out) : log_(out) {}

    void showMessage(const std::string& text) override { log_.msgbox(text); }
    void showError(const std::string& message) override { log_.error(message); }
    void setCaption(const std::string& text) override { log_.caption(text); }
    void shellOpen(const std::string& file) override { log_.shell(file); }

    EffectLog& log() { return log_; }

private:
    EffectLog log_;
};

} // namespace quendra

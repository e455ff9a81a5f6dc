#include "discimage/CdioLog.h"

#include <cdio/logging.h>

namespace quendra {

namespace {

std::string& lastMessage() {
    static std::string message;
    return message;
}

void keepMessage(cdio_log_level_t level, const char message[]) {
    if (level >= CDIO_LOG_WARN && message)
        lastMessage() = message;
}

} // namespace

void takeOverCdioLog() {
    cdio_log_set_handler(keepMessage);
    lastMessage().clear();
}

std::string lastCdioMessage() {
    return lastMessage();
}

} // namespace quendra

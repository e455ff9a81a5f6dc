#include "discimage/CdioLog.h"

#include <cdio/logging.h>

#include <mutex>

namespace quendra {

namespace {

thread_local CdioMessages* capture = nullptr;

} // namespace

struct CdioLogHandler {
    static void handle(cdio_log_level_t level, const char message[]) {
        if (level >= CDIO_LOG_WARN && message && capture)
            capture->last_ = message;
    }
};

void takeOverCdioLog() {
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(CdioLogHandler::handle); });
}

CdioMessages::CdioMessages() : outer_(capture) {
    takeOverCdioLog();
    capture = this;
}

CdioMessages::~CdioMessages() {
    capture = outer_;
}

} // namespace quendra

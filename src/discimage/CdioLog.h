#pragma once

#include <string>

namespace quendra {

// libcdio reports through one log handler for the whole process, whose
// default writes to stderr and ends the program on an error. Ours never ends
// the program: it hands each warning or error to the capture open on the
// thread that logged it (libcdio logs on the thread of the call), and drops
// it when there is none. Images open on a worker thread while the main
// thread reads, so each call's messages stay its own.
//
// A capture of the messages libcdio logs on this thread while it lives;
// captures nest, the innermost one taking them.
class CdioMessages {
  public:
    CdioMessages();
    ~CdioMessages();
    CdioMessages(const CdioMessages&) = delete;
    CdioMessages& operator=(const CdioMessages&) = delete;

    // The last warning or error logged, or "".
    const std::string& last() const { return last_; }

  private:
    friend struct CdioLogHandler;
    CdioMessages* outer_;
    std::string last_;
};

// Puts our handler in place of libcdio's default, once for the process;
// before any call into libcdio.
void takeOverCdioLog();

} // namespace quendra

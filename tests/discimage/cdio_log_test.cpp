// libcdio's log is one handler for the process; each thread's capture takes
// only what libcdio logged on that thread while it was open.

#include "discimage/CdioLog.h"

#include <cdio/logging.h>
#include <gtest/gtest.h>

#include <thread>

namespace quendra {
namespace {

TEST(CdioLog, EachCaptureTakesOnlyItsOwnThreadsWarningsAndErrors) {
    const CdioMessages mine;
    std::thread other([] {
        const CdioMessages theirs;
        cdio_warn("logged on the other thread");
        EXPECT_EQ(theirs.last(), "logged on the other thread");
    });
    other.join();
    EXPECT_EQ(mine.last(), "");
    cdio_info("only information");
    EXPECT_EQ(mine.last(), "");
    {
        const CdioMessages inner;
        cdio_warn("for the inner capture");
        EXPECT_EQ(inner.last(), "for the inner capture");
    }
    EXPECT_EQ(mine.last(), "");
    cdio_error("an error of mine");
    EXPECT_EQ(mine.last(), "an error of mine");
}

// libcdio's own handler ends the program on an error; ours drops an error
// no capture is open for.
TEST(CdioLog, AnErrorWithoutACaptureEndsNothing) {
    takeOverCdioLog();
    std::thread([] { cdio_error("nobody is listening"); }).join();
    SUCCEED();
}

} // namespace
} // namespace quendra

#include "platform/window/StopSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace quendra;

namespace {

void (*handlerOf(int signal))(int) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// Runs the event loop until `done` or two seconds have passed.
template <typename Done> void processEventsUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

TEST(StopSignals, EachStopSignalCallsOnStopOnceOnTheEventLoop) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        StopSignals stop;
        int calls = 0;
        stop.listen([&calls] { ++calls; });
        ::raise(signal);
        EXPECT_EQ(calls, 0) << "the handler itself only writes to the pipe";
        processEventsUntil([&calls] { return calls > 0; });
        EXPECT_EQ(calls, 1) << signal;
        EXPECT_EQ(handlerOf(signal), SIG_DFL) << "a second " << signal << " ends a hung program";
        // Another stop signal while the program is ending changes nothing.
        ::raise(signal == SIGTERM ? SIGHUP : SIGTERM);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_EQ(calls, 1) << signal;
    }
}

// Start-up (opening the disc, building the program) runs before anyone
// listens: a signal then waits for the first event loop.
TEST(StopSignals, ASignalBeforeAnyoneListensIsKept) {
    StopSignals stop;
    ::raise(SIGTERM);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    int calls = 0;
    stop.listen([&calls] { ++calls; });
    processEventsUntil([&calls] { return calls > 0; });
    EXPECT_EQ(calls, 1);
}

TEST(StopSignals, AnIgnoredSignalStaysIgnoredAndTheDefaultsComeBack) {
    ::signal(SIGHUP, SIG_IGN);
    {
        StopSignals stop;
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN) << "started with nohup";
        EXPECT_NE(handlerOf(SIGINT), SIG_DFL);
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

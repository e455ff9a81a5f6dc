#include "platform/window/StopSignals.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace quendra {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The pipe's ends, read by the handler: a handler cannot reach an object.
int pipeEnds[2] = {-1, -1};

void writeSignalNumber(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a stop request; nothing is lost.
    [[maybe_unused]] ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool ignoredAtStart(int number) {
    struct sigaction current {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

StopSignals::StopSignals() {
    if (pipeEnds[0] != -1)
        throw std::logic_error("StopSignals: one instance at a time");
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        throw std::runtime_error("cannot make the pipe for stop signals");
    }
    for (int number : kStopSignals) {
        if (ignoredAtStart(number))
            continue;
        struct sigaction action {};
        action.sa_handler = writeSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(number, &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    // The handlers go before the pipe, so that none writes to a closed or
    // reused descriptor.
    for (int number : kStopSignals) {
        struct sigaction current {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == writeSignalNumber)
            ::signal(number, SIG_DFL);
    }
    delete notifier_.data();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void StopSignals::listen(std::function<void()> onStop) {
    onStop_ = std::move(onStop);
    delete notifier_.data();
    // A child of the application, so that it goes before the event
    // dispatcher it is registered with.
    notifier_ =
        new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { readPipe(); });
}

void StopSignals::readPipe() {
    unsigned char numbers[16];
    while (::read(pipeEnds[0], numbers, sizeof numbers) > 0) {
    }
    if (stopping_)
        return;
    stopping_ = true;
    if (onStop_)
        onStop_();
}

} // namespace quendra

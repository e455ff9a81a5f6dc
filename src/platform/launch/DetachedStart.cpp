#include "platform/launch/DetachedStart.h"

#include "common/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// bubblewrap sets up a sandbox in milliseconds; on a loaded machine, a
// little more.
constexpr int kSetupTimeoutMs = 10'000;

// The last line of `text` that bubblewrap wrote ("bwrap: Can't find source
// path ..."), without its "bwrap: ".
std::string bubblewrapMessage(const std::string& text) {
    const std::string mark = "bwrap: ";
    const size_t at = text.rfind(mark);
    if (at == std::string::npos)
        return {};
    const size_t end = text.find('\n', at);
    return text.substr(at + mark.size(), end == std::string::npos ? end : end - at - mark.size());
}

std::string readFrom(int fd, off_t offset) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::pread(fd, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
    return text;
}

// Reads bubblewrap's JSON status until it names the sandbox's process, the
// pipe closes or the time is up.
int sandboxPid(int fd) {
    std::string text;
    char buffer[512];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, kSetupTimeoutMs) <= 0)
            return 0;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return 0;
        text.append(buffer, static_cast<size_t>(got));
        const size_t key = text.find("\"child-pid\"");
        if (key == std::string::npos)
            continue;
        const size_t digits = text.find_first_of("0123456789", key);
        const size_t end = text.find_first_not_of("0123456789", digits);
        if (digits != std::string::npos && end != std::string::npos)
            return std::stoi(text.substr(digits, end - digits));
    }
}

[[noreturn]] void runChild(const DetachedCommand& command, const std::vector<std::string>& argv,
                           int log, const int status[2], int execFailed) {
    ::setsid();
    if (::fork() != 0)
        ::_exit(0);
    const int empty = ::open("/dev/null", O_RDONLY);
    ::dup2(empty, 0);
    if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
    }
    for (int fd : command.inherited)
        ::fcntl(fd, F_SETFD, 0);
    // bubblewrap writes its status again later (as the program ends) and
    // gives up on a pipe nobody reads: it keeps the reading end itself.
    for (int i = 0; i < 2; ++i)
        if (status[i] >= 0)
            ::fcntl(status[i], F_SETFD, 0);
    std::vector<char*> args;
    for (const std::string& word : argv)
        args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    std::vector<char*> environment;
    for (const std::string& entry : command.environment)
        environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);
    if (!command.workingDirectory.empty() && ::chdir(command.workingDirectory.c_str()) != 0)
        ::_exit(126);
    ::execvpe(args[0], args.data(), environment.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(execFailed, &error, sizeof error);
    ::_exit(127);
}

} // namespace

std::string sandboxGaveUp(std::int64_t logStart) {
    const int log = ::open(runnersLog().c_str(), O_RDONLY | O_CLOEXEC);
    if (log < 0)
        return {};
    const std::string said = bubblewrapMessage(readFrom(log, static_cast<off_t>(logStart)));
    ::close(log);
    return said;
}

fs::path runnersLog() {
    return userBaseFolder("XDG_CACHE_HOME", ".cache") / "quendra" / "runners.log";
}

int openRunnersLog() {
    const fs::path file = runnersLog();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (fs::file_size(file, ec) > kRunnersLogLimit && !ec)
        fs::rename(file, file.string() + ".old", ec);
    return ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

DetachedStart startDetached(const DetachedCommand& command) {
    const int log = openRunnersLog();
    const off_t start = log >= 0 ? ::lseek(log, 0, SEEK_END) : 0;
    int status[2] = {-1, -1};
    std::vector<std::string> argv = command.argv;
    if (command.confined) {
        if (::pipe2(status, O_CLOEXEC) != 0)
            return {0, std::string("cannot start: ") + std::strerror(errno)};
        // The status descriptor goes just after bwrap's name.
        argv.insert(argv.begin() + 1, {"--json-status-fd", std::to_string(status[1])});
    }
    // Closed by a successful exec; an exec that fails writes its errno.
    int exec[2];
    if (::pipe2(exec, O_CLOEXEC) != 0)
        return {0, std::string("cannot start: ") + std::strerror(errno)};
    const pid_t child = ::fork();
    if (child == 0)
        runChild(command, argv, log, status, exec[1]);
    ::close(exec[1]);
    DetachedStart outcome;
    if (child < 0) {
        outcome.failure = std::string("cannot start: ") + std::strerror(errno);
    } else {
        ::waitpid(child, nullptr, 0);
        int error = 0;
        if (::read(exec[0], &error, sizeof error) == sizeof error)
            outcome.failure = argv[0] + " failed to start";
    }
    ::close(exec[0]);
    if (command.confined) {
        ::close(status[1]);
        if (child > 0 && outcome.failure.empty()) {
            outcome.pid = sandboxPid(status[0]);
            if (!outcome.pid) {
                const std::string said = log >= 0 ? bubblewrapMessage(readFrom(log, start)) : "";
                outcome.failure = said.empty() ? "bwrap failed to start" : said;
            }
        }
        if (outcome.pid) {
            outcome.statusFd = status[0];
            outcome.logStart = start;
        } else {
            ::close(status[0]);
        }
    } else if (child > 0 && outcome.failure.empty()) {
        outcome.pid = child;
    }
    if (log >= 0)
        ::close(log);
    return outcome;
}

} // namespace quendra

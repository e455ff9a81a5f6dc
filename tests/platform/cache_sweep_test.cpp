#include "discimage/DiscImage.h"
#include "platform/LaunchCacheFixture.h"
#include "platform/launch/CacheSweep.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/LaunchCopy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;
using namespace quendra::test_images;

namespace {

// A launch cache holding what copies, stale-copy removals and label or
// configuration writes leave when their process is killed, beside what must
// stay; each test then readies a copy, which sweeps the cache.
class CacheSweepTest : public LaunchCacheFixture {
  protected:
    CacheSweepTest() : LaunchCacheFixture("cachesweep") {}
    void SetUp() override {
        writeFile(top_ / "disc/COURIER/SETUP.EXE", "MZ setup");
        writeFile(top_ / "disc/COURIER/DATA/LEVELS.DAT", std::string(70000, 'L'));
        writeFile(top_ / "disc/README.TXT", "read me");
        image_ = openImage(top_ / "disc", "SWEEPTEST");
        disc_ = orderFor(*image_, "COURIER").discFolder;
        other_ = base() / "OTHERDISC-0123456789abcdef0123456789abcdef";
        drive_ = base() / kDrivesFolder / other_.filename();
        for (const fs::path& folder :
             {top_ / "cache", base(), disc_, other_, base() / kDrivesFolder, drive_}) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms(0700));
        }
        writeFile(other_ / "whole-disc/manifest", "a finished copy");
        writeFile(other_ / "whole-disc/files/GAME/SETUP.EXE", "MZ other");
        writeFile(drive_ / ".windows-label", "OTHERDISC\n");
        fs::create_symlink(other_ / "whole-disc/files/GAME", drive_ / "GAME");
        writeFile(top_ / "outside/KEEP.TXT", "not the cache's");
    }
    std::string readyCourier() { return ready(*image_, orderFor(*image_, "COURIER")); }
    void expectCourierCopied() const {
        const fs::path root = unitDiscRoot(disc_, "COURIER");
        EXPECT_EQ(readBytes(root / "COURIER/SETUP.EXE"), "MZ setup");
        EXPECT_EQ(readBytes(root / "COURIER/DATA/LEVELS.DAT"), std::string(70000, 'L'));
    }

    // What a copy killed midway leaves: files, and folders it had already
    // made read-only as a CD is.
    static void makeDeadCopy(const fs::path& folder) {
        writeFile(folder / "files/GAME/SETUP.EXE", "MZ half");
        writeFile(folder / "files/GAME/DATA/LEVEL1.DAT", "level");
        fs::permissions(folder, fs::perms(0700));
        fs::permissions(folder / "files/GAME/DATA", fs::perms(0555));
        fs::permissions(folder / "files/GAME", fs::perms(0555));
    }
    // Every entry below `folder` with a file's bytes or a link's target.
    static std::map<fs::path, std::string> contentsBelow(const fs::path& folder) {
        std::map<fs::path, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found[entry.path()] = entry.is_symlink() ? fs::read_symlink(entry.path()).string()
                                  : entry.is_regular_file() ? readBytes(entry.path())
                                                            : "folder";
        return found;
    }

    fs::path disc_, other_, drive_;
    std::unique_ptr<DiscImage> image_;
};

// Copies and removals of stale copies cut short, in the launched disc's folder
// and in another disc's, and label files half written, are
// gone after the next copy; what finished stays, and so does the new copy.
TEST_F(CacheSweepTest, WhatDeadWorkLeftGoesWithTheNextCopy) {
    const fs::path deadCopies[] = {disc_ / ".partial-Ab12Cd", disc_ / ".stale-Zz09Yy/copy",
                                   other_ / ".partial-q1W2e3", other_ / ".stale-RR44tt/copy"};
    for (const fs::path& copy : deadCopies)
        makeDeadCopy(copy);
    fs::permissions(disc_ / ".stale-Zz09Yy", fs::perms(0700));
    fs::permissions(other_ / ".stale-RR44tt", fs::perms(0700));
    const fs::path halfWritten[] = {drive_ / ".windows-label.aB3dE5",
                                    drive_ / ".windows-serial.000000"};
    for (const fs::path& file : halfWritten)
        writeFile(file, "half");
    fs::permissions(drive_, fs::perms(0555));
    const auto finished = contentsBelow(other_ / "whole-disc");

    ASSERT_EQ(readyCourier(), "");
    expectCourierCopied();
    for (const fs::path& leftover : {disc_ / ".partial-Ab12Cd", disc_ / ".stale-Zz09Yy",
                                     other_ / ".partial-q1W2e3", other_ / ".stale-RR44tt"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
    for (const fs::path& file : halfWritten)
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    EXPECT_EQ(contentsBelow(other_ / "whole-disc"), finished);
    EXPECT_EQ(readBytes(drive_ / ".windows-label"), "OTHERDISC\n");
    EXPECT_TRUE(fs::is_symlink(drive_ / "GAME"));
    EXPECT_EQ(fs::status(drive_).permissions(), fs::perms(0555)) << "the stand-in root is sealed";
}

// A temporary folder or file whose process is alive (it holds the lock, as
// a copy does while it runs) is left as it is; once the lock goes, so does
// the leftover. The test's own open() stands for the other process: flock
// locks of separate opens conflict even within one process.
TEST_F(CacheSweepTest, WhatALiveProcessHoldsIsLeftAlone) {
    makeDeadCopy(disc_ / ".partial-Live01");
    makeDeadCopy(other_ / ".stale-Live02/copy");
    fs::permissions(other_ / ".stale-Live02", fs::perms(0700));
    writeFile(drive_ / ".windows-serial.Live03", "half");
    const fs::path held[] = {disc_ / ".partial-Live01", other_ / ".stale-Live02", drive_};
    std::vector<int> locks;
    for (const fs::path& folder : held) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << folder;
        ASSERT_EQ(::flock(fd, LOCK_EX), 0) << folder;
        locks.push_back(fd);
    }
    const auto before = contentsBelow(base());

    ASSERT_EQ(readyCourier(), "");
    expectCourierCopied();
    auto after = contentsBelow(base());
    std::erase_if(after, [&](const auto& entry) {
        return entry.first.string().starts_with(unitFolder(disc_, "COURIER").string());
    });
    EXPECT_EQ(after, before);

    for (const int fd : locks)
        ::close(fd);
    ASSERT_EQ(readyCourier(), "");
    for (const fs::path& leftover :
         {disc_ / ".partial-Live01", other_ / ".stale-Live02", drive_ / ".windows-serial.Live03"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
}

// A copy holds its temporary folder's lock while it runs: a sweep meanwhile
// leaves it be, and the copy is put in place whole.
TEST_F(CacheSweepTest, ASweepDuringACopyLeavesItBe) {
    // The cache is swept, as another Quendra's copy would, while a file is read.
    const ActWhileReading disc(*image_, "COURIER/SETUP.EXE", [&] { sweepLaunchCache(base()); });
    CopyProgress progress;
    std::string failure;
    ASSERT_TRUE(readyLaunchCopy(disc, orderFor(*image_, "COURIER"), progress, failure)) << failure;
    expectCourierCopied();
}

// Only what Quendra makes is swept: no link is followed or removed, and
// nothing of another name, of another owner or that others may write goes.
TEST_F(CacheSweepTest, NothingButQuendrasOwnLeftoversIsTouched) {
    const fs::path outside = top_ / "outside";
    makeDeadCopy(outside / ".partial-Out001");
    writeFile(outside / ".windows-label.Out002", "outside");
    const std::vector<std::pair<std::string, fs::path>> kept = {
        {"a link named as a copy's folder", disc_ / ".partial-x"},
        {"a link named exactly as a copy's folder", disc_ / ".partial-Link01"},
        {"a link named as a stale copy's folder", other_ / ".stale-Link02"},
        {"a disc's folder that is a link", base() / "LINKED-0123456789abcdef0123456789abcdef"},
        {"a stand-in root that is a link", base() / kDrivesFolder / "LINKED"},
        {"a half-written label that is a link", drive_ / ".windows-label.Link03"},
        {"a folder of another name", disc_ / "partial-Ab12Cd"},
        {"a longer name", disc_ / ".partial-Ab12Cd7"},
        {"a name mkdtemp never makes", other_ / ".stale-Ab-2Cd"},
        {"a folder others may write to", disc_ / ".partial-Open01"},
        {"a file named as a copy's folder", other_ / ".partial-File01"},
    };
    fs::create_symlink(outside, disc_ / ".partial-x");
    fs::create_symlink(outside, disc_ / ".partial-Link01");
    fs::create_symlink(outside / ".partial-Out001", other_ / ".stale-Link02");
    fs::create_symlink(outside, base() / "LINKED-0123456789abcdef0123456789abcdef");
    fs::create_symlink(outside, base() / kDrivesFolder / "LINKED");
    fs::create_symlink(outside / ".windows-label.Out002", drive_ / ".windows-label.Link03");
    makeDeadCopy(disc_ / "partial-Ab12Cd");
    makeDeadCopy(disc_ / ".partial-Ab12Cd7");
    makeDeadCopy(other_ / ".stale-Ab-2Cd");
    makeDeadCopy(disc_ / ".partial-Open01");
    fs::permissions(disc_ / ".partial-Open01", fs::perms(0777));
    writeFile(other_ / ".partial-File01", "a file");
    const auto outsideBefore = contentsBelow(outside);
    const auto cacheBefore = contentsBelow(base());

    ASSERT_EQ(readyCourier(), "");
    expectCourierCopied();
    for (const auto& [what, path] : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << what;
    EXPECT_EQ(contentsBelow(outside), outsideBefore);
    for (const auto& [path, contents] : cacheBefore)
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
}

// So is a leftover of another user's, which only the superuser can make.
TEST_F(CacheSweepTest, AnotherUsersFolderIsLeftAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder to another user";
    makeDeadCopy(disc_ / ".partial-Other1");
    ASSERT_EQ(::chown((disc_ / ".partial-Other1").c_str(), 65534, 65534), 0);
    ASSERT_EQ(readyCourier(), "");
    EXPECT_TRUE(fs::exists(disc_ / ".partial-Other1/files/GAME/SETUP.EXE"));
}

// Sets or clears a file's immutable flag, which even the superuser's
// removals obey; false where the file system or the user cannot.
bool setImmutable(const fs::path& file, bool immutable) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return set;
}

// Leftovers that cannot be removed now never fail the copy: they stay for
// the next sweep, told in one line however many they are.
TEST_F(CacheSweepTest, WhatCannotBeRemovedIsToldOnceAndLeftForNextTime) {
    const fs::path stuck[] = {disc_ / ".partial-Stuck1/files/GAME/SETUP.EXE",
                              other_ / ".stale-Stuck2/copy/files/GAME/SETUP.EXE"};
    for (const fs::path& file : stuck)
        makeDeadCopy(file.parent_path().parent_path().parent_path());
    fs::permissions(other_ / ".stale-Stuck2", fs::perms(0700));
    if (!setImmutable(stuck[0], true) || !setImmutable(stuck[1], true)) {
        setImmutable(stuck[0], false);
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    }
    makeDeadCopy(disc_ / ".partial-Loose1");

    testing::internal::CaptureStderr();
    const std::string failure = readyCourier();
    const std::string told = testing::internal::GetCapturedStderr();
    for (const fs::path& file : stuck)
        setImmutable(file, false);
    ASSERT_EQ(failure, "");
    expectCourierCopied();
    EXPECT_FALSE(fs::exists(disc_ / ".partial-Loose1"));
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("Stuck"), std::string::npos) << told;
    EXPECT_NE(told.find("and 1 more"), std::string::npos) << told;

    ASSERT_EQ(readyCourier(), "");
    for (const fs::path& file : stuck)
        EXPECT_FALSE(fs::exists(file)) << "the next sweep takes " << file;
}

// A real copy in a process of its own, killed while it writes its files:
// its lock goes with it, and the next copy, of another unit, sweeps what it
// left.
TEST_F(CacheSweepTest, ACopyKilledMidwayIsSweptByTheNextCopy) {
    // Enough files that the copy still runs long after its tenth is written.
    for (int n = 0; n < 200; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.DAT", n);
        writeFile(top_ / "big/GAME" / name, std::string(512 * 1024, char('a' + n % 26)));
    }
    writeFile(top_ / "big/README.TXT", "read me");
    const auto image = openImage(top_ / "big", "BIGDISC");
    const LaunchCopyOrder order = orderFor(*image, "GAME");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CopyProgress progress;
        std::string failure;
        readyLaunchCopy(*image, order, progress, failure);
        ::_exit(0);
    }
    const auto countEntries = [](const fs::path& folder) {
        size_t count = 0;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            ++count;
        return count;
    };
    const auto partialWithTenFiles = [&]() -> std::optional<fs::path> {
        std::error_code ec;
        for (fs::directory_iterator it(order.discFolder, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().filename().string().starts_with(".partial-") &&
                countEntries(it->path() / "files/GAME") >= 10)
                return it->path();
        return std::nullopt;
    };
    std::optional<fs::path> partial;
    for (int waited = 0; !partial && waited < 30000; ++waited) {
        partial = partialWithTenFiles();
        if (!partial)
            ::usleep(1000);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(partial) << "the copy wrote no files in 30 s";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it could be killed";
    ASSERT_TRUE(fs::exists(*partial));
    EXPECT_FALSE(fs::exists(unitFolder(order.discFolder, "GAME")));

    ASSERT_EQ(ready(*image, orderFor(*image, "README.TXT")), "");
    EXPECT_FALSE(fs::exists(*partial));
    EXPECT_EQ(readBytes(unitDiscRoot(order.discFolder, "README.TXT") / "README.TXT"), "read me");
}

} // namespace

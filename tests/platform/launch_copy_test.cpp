#include "common/Error.h"
#include "discimage/DiscImage.h"
#include "platform/LaunchCacheFixture.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/LaunchCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;
using namespace quendra;
using namespace quendra::test_images;

namespace {

// Whether `path` is still the folder `fd` holds open (which keeps its inode
// from being given to a new one).
bool sameFolder(int fd, const fs::path& path) {
    struct stat held {
    }, now{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &now) == 0 &&
           held.st_ino == now.st_ino && held.st_dev == now.st_dev;
}

void setTime(const fs::path& file, time_t when) {
    const utimbuf times{when, when};
    ::utime(file.c_str(), &times);
}

// Every path below `folder`, for checks that nothing else was written.
std::set<fs::path> everythingBelow(const fs::path& folder) {
    std::set<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.insert(entry.path());
    return found;
}

class LaunchCopyTest : public LaunchCacheFixture {
  protected:
    LaunchCopyTest() : LaunchCacheFixture("launchcopy") {}
    void SetUp() override {
        writeFile(top_ / "disc/COURIER/SETUP.EXE", "MZ setup");
        writeFile(top_ / "disc/COURIER/DATA/LEVELS.DAT", std::string(70000, 'L'));
        writeFile(top_ / "disc/COURIER/install.sh", "#!/bin/sh\necho hi\n");
        writeFile(top_ / "disc/README.TXT", "read me");
        image_ = openImage(top_ / "disc", "COPYTEST");
    }
    using LaunchCacheFixture::ready;
    std::string ready(const std::string& unit) { return ready(*image_, orderFor(*image_, unit)); }
    fs::path discRoot(const std::string& unit) const {
        return unitDiscRoot(orderFor(*image_, unit).discFolder, unit);
    }
    // Temporary and stale folders left in the disc's folder.
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> found;
        const fs::path disc = orderFor(*image_, "").discFolder;
        if (fs::exists(disc))
            for (const auto& entry : fs::directory_iterator(disc))
                if (entry.path().filename().string().starts_with("."))
                    found.push_back(entry.path());
        return found;
    }

    std::unique_ptr<DiscImage> image_;
};

TEST_F(LaunchCopyTest, AUnitKeepsTheDiscsLayoutAndItsProgramsRun) {
    ASSERT_EQ(ready("COURIER"), "");
    const fs::path root = discRoot("COURIER");
    EXPECT_EQ(readBytes(root / "COURIER/DATA/LEVELS.DAT"), std::string(70000, 'L'));
    EXPECT_EQ(readBytes(root / "COURIER/SETUP.EXE"), "MZ setup");
    EXPECT_EQ(::access((root / "COURIER/install.sh").c_str(), X_OK), 0);
    EXPECT_NE(::access((root / "COURIER/SETUP.EXE").c_str(), X_OK), 0);
    EXPECT_FALSE(fs::exists(root / "README.TXT"));
    EXPECT_TRUE(leftovers().empty());

    ASSERT_EQ(ready("README.TXT"), "");
    EXPECT_EQ(readBytes(discRoot("README.TXT") / "README.TXT"), "read me");
    EXPECT_FALSE(fs::exists(discRoot("README.TXT") / "COURIER"));
}

// The whole disc is one more unit: every file of the image, in its layout.
TEST_F(LaunchCopyTest, TheWholeDiscIsCopiedAsOneUnit) {
    ASSERT_EQ(ready(std::string(kWholeDisc)), "");
    const fs::path root = discRoot(std::string(kWholeDisc));
    std::set<fs::path> expected;
    for (const auto& entry : fs::recursive_directory_iterator(top_ / "disc"))
        expected.insert(fs::relative(entry.path(), top_ / "disc"));
    std::set<fs::path> copied;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        copied.insert(fs::relative(entry.path(), root));
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(readBytes(root / "COURIER/SETUP.EXE"), "MZ setup");
}

// A copy ordered read-only (the whole disc a runner gets as its CD) is sealed
// as a CD is, checked and reused as any other, and replaced when stale,
// however read-only its folders are.
TEST_F(LaunchCopyTest, AReadOnlyCopyIsSealedReusedAndReplacedWhenStale) {
    LaunchCopyOrder order = orderFor(*image_, std::string(kWholeDisc));
    order.readOnly = true;
    const fs::path root = discRoot(std::string(kWholeDisc));
    const fs::path folder = root.parent_path();
    const auto expectSealed = [&](const std::string& when) {
        const std::pair<fs::path, fs::perms> modes[] = {
            {root, fs::perms(0555)},
            {root / "COURIER", fs::perms(0555)},
            {root / "COURIER/DATA", fs::perms(0555)},
            {root / "COURIER/DATA/LEVELS.DAT", fs::perms(0444)},
            {root / "COURIER/SETUP.EXE", fs::perms(0444)},
            {root / "COURIER/install.sh", fs::perms(0555)},
            {root / "README.TXT", fs::perms(0444)},
        };
        for (const auto& [entry, mode] : modes)
            EXPECT_EQ(fs::symlink_status(entry).permissions(), mode) << when << ": " << entry;
    };
    ASSERT_EQ(ready(*image_, order), "");
    expectSealed("made");

    int before = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(ready(*image_, order), "");
    EXPECT_TRUE(sameFolder(before, folder)) << "a sealed copy that matches is reused";
    ::close(before);

    // A program changed behind the seal, which is put back.
    fs::permissions(root / "COURIER", fs::perms(0755));
    fs::permissions(root / "COURIER/SETUP.EXE", fs::perms(0644));
    writeBytes(root / "COURIER/SETUP.EXE", "MZ evil!");
    fs::permissions(root / "COURIER/SETUP.EXE", fs::perms(0444));
    fs::permissions(root / "COURIER", fs::perms(0555));
    before = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(ready(*image_, order), "");
    EXPECT_FALSE(sameFolder(before, folder)) << "the stale copy was made again";
    ::close(before);
    EXPECT_EQ(readBytes(root / "COURIER/SETUP.EXE"), "MZ setup");
    expectSealed("made again");
    EXPECT_TRUE(leftovers().empty());
}

// A copy that is cancelled or fails leaves nothing that could pass for a
// finished one.
TEST_F(LaunchCopyTest, ACancelledOrFailedCopyLeavesNothing) {
    CopyProgress cancelled;
    cancelled.cancelled = true;
    std::string failure;
    EXPECT_FALSE(readyLaunchCopy(*image_, orderFor(*image_, "COURIER"), cancelled, failure));
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(discRoot("COURIER")));
    EXPECT_TRUE(leftovers().empty());

    EXPECT_EQ(ready("NOWHERE"), "Cannot open file NOWHERE");
    EXPECT_TRUE(leftovers().empty());
}

// A cancel while the last file is copied still leaves no copy.
TEST_F(LaunchCopyTest, ACancelDuringTheLastFileLeavesNothing) {
    CopyProgress progress;
    const ActWhileReading disc(*image_, "README.TXT", [&] { progress.cancelled = true; });
    std::string failure;
    EXPECT_FALSE(readyLaunchCopy(disc, orderFor(*image_, "README.TXT"), progress, failure));
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(discRoot("README.TXT")));
    EXPECT_TRUE(leftovers().empty());
}

// A finished copy is used again only while it holds exactly what the image
// does; anything else is copied afresh.
TEST_F(LaunchCopyTest, AFinishedCopyIsReusedOnlyWhileItMatchesTheImage) {
    const fs::path folder = discRoot("COURIER").parent_path();
    const fs::path files = folder / "files/COURIER";
    struct Case {
        std::string what;
        std::function<void()> change;
        bool reused;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"a program's bytes changed", [&] { writeBytes(files / "SETUP.EXE", "MZ evil!"); }, false},
        {"a program's bytes and times changed",
         [&] {
             const auto time = fs::last_write_time(files / "SETUP.EXE");
             writeBytes(files / "SETUP.EXE", "MZ evil!");
             fs::last_write_time(files / "SETUP.EXE", time);
         },
         false},
        {"a library planted beside the program", [&] { writeBytes(files / "EVIL.DLL", "MZ"); },
         false},
        {"a library planted and named in the manifest",
         [&] {
             writeBytes(files / "EVIL.DLL", "MZ");
             writeBytes(folder / "manifest",
                        readBytes(folder / "manifest") + "file 2 COURIER/EVIL.DLL\n");
         },
         false},
        {"a file removed", [&] { fs::remove(files / "DATA/LEVELS.DAT"); }, false},
        {"the manifest changed",
         [&] {
             std::string manifest = readBytes(folder / "manifest");
             manifest.replace(manifest.find("70000"), 5, "70001");
             writeBytes(folder / "manifest", manifest);
         },
         false},
        {"the manifest removed", [&] { fs::remove(folder / "manifest"); }, false},
        {"a file beside the copy", [&] { writeBytes(folder / "run.sh", "#!/bin/sh"); }, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ready("COURIER"), "") << c.what;
        const int before = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        c.change();
        ASSERT_EQ(ready("COURIER"), "") << c.what;
        EXPECT_EQ(sameFolder(before, folder), c.reused) << c.what;
        ::close(before);
        EXPECT_EQ(readBytes(files / "SETUP.EXE"), "MZ setup") << c.what;
        EXPECT_FALSE(fs::exists(files / "EVIL.DLL")) << c.what;
        EXPECT_EQ(readBytes(files / "DATA/LEVELS.DAT"), std::string(70000, 'L')) << c.what;
        EXPECT_TRUE(leftovers().empty()) << c.what;
    }
}

// Two images that claim the same identifier and size are told apart by what
// they hold; a re-rip that even the digest cannot tell from the first (its
// files differ only in their bytes) is caught when its copy is checked.
TEST_F(LaunchCopyTest, ImagesAlikeInNameAndSizeEachRunTheirOwnProgram) {
    writeFile(top_ / "first/GAME/SETUP.EXE", "MZ first");
    writeFile(top_ / "second/GAME/SETUP.EXE", "MZ secnd");
    writeFile(top_ / "rerip/GAME/SETUP.EXE", "MZ rerip");
    // Folders' times are recorded too, so the re-rip's folders get the
    // first image's, whenever the test made them.
    for (const char* name : {"first", "second", "rerip"}) {
        setTime(top_ / name / "GAME", 900000000);
        setTime(top_ / name, 900000000);
    }
    setTime(top_ / "first/GAME/SETUP.EXE", 900000000);
    setTime(top_ / "second/GAME/SETUP.EXE", 900086400);
    setTime(top_ / "rerip/GAME/SETUP.EXE", 900000000);
    std::map<std::string, std::unique_ptr<DiscImage>> images;
    for (const char* name : {"first", "second", "rerip"})
        images[name] = openImage(top_ / name, "GAMEVOLT37");
    ASSERT_EQ(images["first"]->imageSize(), images["second"]->imageSize());
    ASSERT_EQ(images["first"]->imageSize(), images["rerip"]->imageSize());
    ASSERT_NE(imageDigest(*images["first"]), imageDigest(*images["second"]));
    ASSERT_EQ(imageDigest(*images["first"]), imageDigest(*images["rerip"]));

    const std::pair<std::string, std::string> launches[] = {{"first", "MZ first"},
                                                            {"second", "MZ secnd"},
                                                            {"rerip", "MZ rerip"},
                                                            {"first", "MZ first"},
                                                            {"second", "MZ secnd"}};
    for (const auto& [name, program] : launches) {
        const LaunchCopyOrder order = orderFor(*images[name], "GAME");
        ASSERT_EQ(ready(*images[name], order), "") << name;
        EXPECT_EQ(readBytes(unitDiscRoot(order.discFolder, "GAME") / "GAME/SETUP.EXE"), program)
            << name;
    }
    EXPECT_NE(orderFor(*images["first"], "GAME").discFolder,
              orderFor(*images["second"], "GAME").discFolder);
}

// A cache someone else could have written is refused and left as it is.
TEST_F(LaunchCopyTest, ACacheThatIsNotOursIsRefused) {
    const fs::path disc = orderFor(*image_, "COURIER").discFolder;
    const fs::path files = discRoot("COURIER") / "COURIER";
    struct Case {
        std::string what;
        std::function<void()> change;
        std::function<void()> undo;
        bool needsRoot;
    };
    const Case cases[] = {
        {"the cache open to all", [&] { fs::permissions(base(), fs::perms(0777)); },
         [&] { fs::permissions(base(), fs::perms(0700)); }, false},
        {"the disc's folder open to its group", [&] { fs::permissions(disc, fs::perms(0775)); },
         [&] { fs::permissions(disc, fs::perms(0700)); }, false},
        {"a copied folder open to all", [&] { fs::permissions(files / "DATA", fs::perms(0777)); },
         [&] { fs::permissions(files / "DATA", fs::perms(0755)); }, false},
        {"a copied program that is a link",
         [&] {
             fs::remove(files / "SETUP.EXE");
             fs::create_symlink("/bin/sh", files / "SETUP.EXE");
         },
         [&] { fs::remove(files / "SETUP.EXE"); }, false},
        {"the disc's folder of another user",
         [&] { ASSERT_EQ(::chown(disc.c_str(), 65534, 65534), 0); },
         [&] { ASSERT_EQ(::chown(disc.c_str(), ::geteuid(), ::getegid()), 0); }, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        ASSERT_EQ(ready("COURIER"), "") << c.what;
        c.change();
        const std::set<fs::path> before = everythingBelow(top_);
        const std::string failure = ready("COURIER");
        EXPECT_NE(failure.find("is not Quendra's own"), std::string::npos)
            << c.what << ": " << failure;
        EXPECT_EQ(everythingBelow(top_), before) << c.what;
        c.undo();
    }
}

TEST_F(LaunchCopyTest, AShortfallOfFreeSpaceIsToldBeforeAnythingIsCopied) {
    struct Case {
        FreeSpace room;
        bool fits;
    };
    const Case cases[] = {{{60000, 1000}, false}, {{1u << 20, 3}, false}, {{1u << 20, 1000}, true}};
    for (const Case& c : cases) {
        fs::remove_all(base());
        LaunchCopyOrder order = orderFor(*image_, "COURIER");
        order.freeSpace = [&](const fs::path& folder) {
            EXPECT_EQ(folder, order.discFolder);
            return c.room;
        };
        const std::string failure = ready(*image_, order);
        EXPECT_EQ(failure.empty(), c.fits) << failure;
        EXPECT_EQ(fs::exists(discRoot("COURIER")), c.fits);
        if (!c.fits) {
            EXPECT_NE(failure.find("not enough free space"), std::string::npos) << failure;
        }
        EXPECT_TRUE(leftovers().empty());
    }
}

// Images crafted to do harm end, write nothing outside the disc's folder of
// the cache, and where they are refused, say why and leave nothing in it.
TEST_F(LaunchCopyTest, CraftedImagesEndWithAClearMessage) {
    writeFile(top_ / "loop/LOOP/INNER/FILE.TXT", "inner");
    writeFile(top_ / "shared/BIG.DAT", std::string(1u << 20, 'B'));
    for (int n = 1; n <= 200; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.DAT", n);
        writeFile(top_ / "shared" / name, "f");
    }
    makeIso(top_ / "loop", top_ / "loop.iso", "LOOP", "");
    makeIso(top_ / "shared", top_ / "shared.iso", "SHARED", "");

    // The loop: LOOP/INNER's record points back at LOOP.
    std::string loop = readBytes(top_ / "loop.iso");
    const auto loopFolder = findRecord(loop, rootRecord(loop), "LOOP");
    ASSERT_TRUE(loopFolder);
    const auto inner = findRecord(loop, *loopFolder, "INNER");
    ASSERT_TRUE(inner);
    pointRecordAt(loop, *inner, loopFolder->lsn, loopFolder->size);
    writeBytes(top_ / "loop.iso", loop);

    // 200 records share the extent of BIG.DAT: 200 MB claimed of a 1 MB image.
    std::string shared = readBytes(top_ / "shared.iso");
    const auto big = findRecord(shared, rootRecord(shared), "BIG.DAT;1");
    ASSERT_TRUE(big);
    for (int n = 1; n <= 200; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.DAT;1", n);
        const auto record = findRecord(shared, rootRecord(shared), name);
        ASSERT_TRUE(record) << name;
        pointRecordAt(shared, *record, big->lsn, big->size);
    }
    writeBytes(top_ / "shared.iso", shared);

    // The image reader leaves the looping folder out, so the loop copies
    // what it holds once and ends; the shared extents are refused.
    struct Case {
        std::string image;
        std::string unit;
        std::string message;
    };
    const Case cases[] = {
        {"loop.iso", "LOOP", ""},
        {"loop.iso", std::string(kWholeDisc), ""},
        {"shared.iso", std::string(kWholeDisc), "bytes the whole image holds"},
    };
    for (const Case& c : cases) {
        fs::remove_all(top_ / "cache");
        const std::set<fs::path> before = everythingBelow(top_);
        const auto image = DiscImage::open(top_ / c.image);
        const LaunchCopyOrder order = orderFor(*image, c.unit);
        const std::string failure = ready(*image, order);
        std::set<fs::path> written;
        for (const fs::path& path : everythingBelow(top_))
            if (!before.contains(path))
                written.insert(path);
        if (c.message.empty()) {
            EXPECT_EQ(failure, "") << c.image;
            for (const fs::path& path : written) {
                EXPECT_TRUE(path == top_ / "cache" || path == base() ||
                            path.string().starts_with(order.discFolder.string()))
                    << path;
                EXPECT_NE(path.filename(), "INNER") << "the looping folder was copied";
            }
            continue;
        }
        EXPECT_NE(failure.find(c.message), std::string::npos) << c.image << ": " << failure;
        EXPECT_EQ(written, (std::set<fs::path>{top_ / "cache", base(), order.discFolder}))
            << c.image;
    }
}

// A disc made of one rule for every folder's entries: for what no image
// reader lets through (names that climb out of the copy), and for a walk's
// own bounds whatever the image reader does.
class RuleDisc : public DiscFileAccess {
  public:
    using Rule = std::function<std::vector<DiscEntry>(std::string_view folder)>;
    explicit RuleDisc(Rule rule) : rule_(std::move(rule)) {}
    std::optional<DiscEntry> find(std::string_view spelled) const override {
        if (spelled.empty())
            return DiscEntry{"", "", true, 0};
        return std::nullopt;
    }
    std::string readFile(std::string_view) const override { return "x"; }
    std::vector<DiscEntry> listFolder(std::string_view folder) const override {
        return rule_(folder);
    }
    std::optional<fs::path> localFolder() const override { return std::nullopt; }
    std::string description() const override { return "rule"; }

  private:
    Rule rule_;
};

RuleDisc::Rule oneFileNamed(const std::string& name) {
    return [name](std::string_view) { return std::vector<DiscEntry>{{name, name, false, 1}}; };
}

TEST_F(LaunchCopyTest, HostileDiscsEndTheWalkWithAClearMessage) {
    struct Case {
        std::string what;
        RuleDisc::Rule rule;
        std::string message;
    };
    const Case cases[] = {
        {"..", oneFileNamed(".."), "cannot be copied"},
        {"../../x", oneFileNamed("../../x"), "cannot be copied"},
        {"a NUL", oneFileNamed(std::string("a\0b", 3)), "cannot be copied"},
        {"no name", oneFileNamed(""), "cannot be copied"},
        {".", oneFileNamed("."), "cannot be copied"},
        {"a folder that holds itself",
         [](std::string_view) {
             return std::vector<DiscEntry>{{"A", "A", true, 0}};
         },
         "more than 64 levels deep"},
        {"300,000 entries",
         [](std::string_view) {
             std::vector<DiscEntry> entries(300000);
             for (size_t i = 0; i < entries.size(); ++i)
                 entries[i].name = "F" + std::to_string(i);
             return entries;
         },
         "more than 250000 entries"},
    };
    for (const Case& c : cases) {
        fs::remove_all(top_ / "cache");
        const std::set<fs::path> before = everythingBelow(top_);
        LaunchCopyOrder order = orderFor(*image_, std::string(kWholeDisc));
        const std::string failure = ready(RuleDisc(c.rule), order);
        EXPECT_NE(failure.find(c.message), std::string::npos) << c.what << ": " << failure;
        std::set<fs::path> written;
        for (const fs::path& path : everythingBelow(top_))
            if (!before.contains(path))
                written.insert(path);
        EXPECT_EQ(written, (std::set<fs::path>{top_ / "cache", base(), order.discFolder}))
            << c.what;
    }
}

} // namespace

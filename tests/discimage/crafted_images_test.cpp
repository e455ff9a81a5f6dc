// Images laid out by hand to do harm or to use what tools seldom write:
// folders pointing back at their parents, records sharing sectors, absurd
// lengths and counts, files of several extents, damaged records. Each opens
// with what it can hold or is refused with one clear message; a walk of what
// opens ends.

#include "CraftedIso.h"
#include "ImageFixture.h"

#include "common/Error.h"

#include <functional>

namespace quendra::test {
namespace {

constexpr uint32_t kRoot = CraftedIso::kRootSector;

std::string pattern(char c, size_t n) {
    std::string bytes(n, c);
    for (size_t i = 0; i < n; i += 7)
        bytes[i] = char('0' + i % 10);
    return bytes;
}

CraftedRecord file(const std::string& name, uint32_t lsn, uint32_t size, uint8_t flags = 0) {
    return {name, lsn, size, flags, {}};
}

CraftedRecord folder(const std::string& name, uint32_t lsn, uint32_t size = kCraftedSector) {
    return {name, lsn, size, kFolderFlag, {}};
}

// A root folder of these records (after "." and ".."), one sector long.
CraftedIso withRoot(uint32_t sectors, std::vector<CraftedRecord> records) {
    CraftedIso iso(sectors);
    std::vector<CraftedRecord> all = CraftedIso::dots(kRoot, kCraftedSector, kRoot, kCraftedSector);
    all.insert(all.end(), records.begin(), records.end());
    iso.setRoot(kRoot, iso.writeFolder(kRoot, all));
    return iso;
}

// `count` distinct file records, all naming the same small file.
std::vector<CraftedRecord> manyRecords(const std::string& prefix, size_t count, uint32_t lsn) {
    std::vector<CraftedRecord> records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i)
        records.push_back(file(prefix + std::to_string(1000000 + i) + ".;1", lsn, 4));
    return records;
}

class CraftedImages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { scratch_ = new ScratchFolder; }
    static void TearDownTestSuite() { delete scratch_; }

    static fs::path save(const CraftedIso& iso, const std::string& name) {
        const fs::path image = scratch_->path() / name;
        iso.save(image);
        return image;
    }

  private:
    static inline ScratchFolder* scratch_ = nullptr;
};

TEST_F(CraftedImages, FoldersReachedTwiceAreLeftOut) {
    // The root holds a folder pointing at the root itself and a subfolder
    // pointing back at the root and at itself; 200 file records share one
    // file and 200 folder records one folder. The root is written once to
    // learn its length, then again with the folders placed after it.
    CraftedIso iso(120);
    const auto rootRecords = [](uint32_t rootSize, uint32_t sub, uint32_t shared) {
        std::vector<CraftedRecord> root = CraftedIso::dots(kRoot, rootSize, kRoot, rootSize);
        root.push_back(file("A.TXT;1", 100, 5));
        root.push_back(folder("LOOP", kRoot, rootSize));
        root.push_back(folder("SUB", sub));
        for (int i = 0; i < 200; ++i) {
            root.push_back(file("F" + std::to_string(1000 + i) + ".BIN;1", 101, 10000));
            root.push_back(folder("D" + std::to_string(1000 + i), shared));
        }
        return root;
    };
    const uint32_t rootSize = iso.writeFolder(kRoot, rootRecords(0, 0, 0));
    const uint32_t sub = kRoot + rootSize / kCraftedSector;
    iso.writeFolder(kRoot, rootRecords(rootSize, sub, sub + 1));
    iso.setRoot(kRoot, rootSize);
    std::vector<CraftedRecord> subRecords = CraftedIso::dots(sub, kCraftedSector, kRoot, rootSize);
    subRecords.push_back(folder("BACK", kRoot, rootSize));
    subRecords.push_back(folder("SELF", sub));
    subRecords.push_back(file("B.TXT;1", 100, 5));
    iso.writeFolder(sub, subRecords);
    std::vector<CraftedRecord> shared = CraftedIso::dots(sub + 1, kCraftedSector, kRoot, rootSize);
    shared.push_back(file("C.TXT;1", 100, 5));
    iso.writeFolder(sub + 1, shared);
    iso.put(100, "hello");
    iso.put(101, pattern('s', 10000));
    const fs::path image = save(iso, "loops.iso");

    for (const fs::path& kind : {image, makeBinCue(image)}) {
        SCOPED_TRACE(kind.filename().string());
        const auto disc = DiscImage::open(kind);
        // A.TXT, the 200 files, D1000 and its C.TXT, SUB and its B.TXT.
        EXPECT_EQ(entriesBelow(*disc).size(), 1u + 200 + 2 + 2);
        EXPECT_FALSE(disc->exists("LOOP"));
        EXPECT_FALSE(disc->exists("SUB\\BACK"));
        EXPECT_FALSE(disc->exists("SUB\\SELF"));
        EXPECT_FALSE(disc->exists("D1001"));
        EXPECT_EQ(disc->readFile("D1000\\C.TXT"), "hello");
        EXPECT_EQ(disc->readFile("SUB\\B.TXT"), "hello");
        for (const char* name : {"F1000.BIN", "f1199.bin"})
            EXPECT_EQ(disc->readFile(name), pattern('s', 10000)) << name;
    }
}

TEST_F(CraftedImages, AbsurdLengthsAndCountsOpenWhatTheyCanOrAreRefused) {
    struct Case {
        const char* what;
        std::function<CraftedIso()> make;
        // The reason the image is refused; nullptr when it opens.
        const char* refused;
        // A folder that is listed but cannot be read.
        const char* unreadable;
    };
    const Case cases[] = {
        {"a folder claiming 4 GiB",
         [] {
             return withRoot(30, {folder("HUGE", 19, 0xFFFFF800u), file("A.TXT;1", 20, 1)});
         },
         nullptr, "HUGE"},
        {"a folder claiming 64 MiB past the end",
         [] {
             return withRoot(30, {folder("LONG", 19, 64u << 20), file("A.TXT;1", 20, 1)});
         },
         nullptr, "LONG"},
        {"a root claiming 4 GiB",
         [] {
             CraftedIso iso = withRoot(30, {file("A.TXT;1", 20, 1)});
             iso.setRoot(kRoot, 0xFFFFFFFFu);
             return iso;
         },
         "its root folder", nullptr},
        {"a folder of 200,001 records",
         [] {
             CraftedIso iso = withRoot(30, {folder("MANY", 40, 0), file("A.TXT;1", 20, 1)});
             std::vector<CraftedRecord> many = CraftedIso::dots(40, 0, kRoot, kCraftedSector);
             const auto records = manyRecords("N", 200001, 20);
             many.insert(many.end(), records.begin(), records.end());
             const uint32_t size = iso.writeFolder(40, many);
             std::vector<CraftedRecord> root =
                 CraftedIso::dots(kRoot, kCraftedSector, kRoot, kCraftedSector);
             root.push_back(folder("MANY", 40, size));
             root.push_back(file("A.TXT;1", 20, 1));
             iso.writeFolder(kRoot, root);
             return iso;
         },
         nullptr, "MANY"},
        {"a root of 200,001 records",
         [] {
             CraftedIso iso(30);
             std::vector<CraftedRecord> root = CraftedIso::dots(40, 0, 40, 0);
             const auto records = manyRecords("N", 200001, 20);
             root.insert(root.end(), records.begin(), records.end());
             iso.setRoot(40, iso.writeFolder(40, root));
             return iso;
         },
         "its root folder holds more than 200000 records", nullptr},
        {"three folders of 170,000 records",
         [] {
             CraftedIso iso(30);
             uint32_t next = 40;
             std::vector<CraftedRecord> root =
                 CraftedIso::dots(kRoot, kCraftedSector, kRoot, kCraftedSector);
             for (const char* name : {"ONE", "TWO", "SIX"}) {
                 std::vector<CraftedRecord> many = CraftedIso::dots(next, 0, kRoot, 0);
                 const auto records = manyRecords(name, 170000, 20);
                 many.insert(many.end(), records.begin(), records.end());
                 const uint32_t size = iso.writeFolder(next, many);
                 root.push_back(folder(name, next, size));
                 next += size / kCraftedSector;
             }
             iso.setRoot(kRoot, iso.writeFolder(kRoot, root));
             return iso;
         },
         "it lists more than 500000 files and folders", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path image = save(c.make(), "absurd.iso");
        if (c.refused) {
            const std::string message = openError(image);
            EXPECT_TRUE(message.starts_with(image.string() + " is not a disc image: ")) << message;
            EXPECT_NE(message.find(c.refused), std::string::npos) << message;
            continue;
        }
        const auto disc = DiscImage::open(image);
        EXPECT_TRUE(disc->isFolder(c.unreadable));
        EXPECT_TRUE(disc->isFile("A.TXT"));
        try {
            disc->listFolder(c.unreadable);
            ADD_FAILURE() << "listed";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), std::string("Cannot open file ") + c.unreadable);
        }
    }
}

TEST_F(CraftedImages, FileOfSeveralExtentsReadsWhole) {
    // The parts lie out of order, and only the last record lacks the flag
    // saying the file goes on.
    CraftedIso iso = withRoot(60, {file("BIG.DAT;1", 40, 4096, kGoesOnFlag),
                                   file("BIG.DAT;1", 50, 2048, kGoesOnFlag),
                                   file("BIG.DAT;1", 45, 100), file("NEXT.TXT;1", 46, 4)});
    iso.put(40, pattern('a', 4096));
    iso.put(50, pattern('b', 2048));
    iso.put(45, pattern('c', 100));
    iso.put(46, "next");
    const fs::path image = save(iso, "extents.iso");
    for (const fs::path& kind : {image, makeBinCue(image)}) {
        SCOPED_TRACE(kind.filename().string());
        const auto disc = DiscImage::open(kind);
        const auto entries = disc->listFolder("");
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "BIG.DAT");
        EXPECT_EQ(entries[0].size, 4096u + 2048 + 100);
        EXPECT_TRUE(disc->readFile("big.dat") ==
                    pattern('a', 4096) + pattern('b', 2048) + pattern('c', 100));
        EXPECT_EQ(disc->readFile("NEXT.TXT"), "next");
    }
}

TEST_F(CraftedImages, DamagedRecordsEndTheirSectorOnly) {
    // A two-sector root: its first sector ends with a record claiming more
    // bytes than the sector has left, its second holds two good records
    // and then zeros.
    CraftedIso iso(60);
    std::string first;
    for (const CraftedRecord& r :
         CraftedIso::dots(kRoot, 2 * kCraftedSector, kRoot, 2 * kCraftedSector))
        first += CraftedIso::record(r);
    first += CraftedIso::record(file("GOOD.TXT;1", 40, 4));
    for (int i = 1; i <= 7; ++i)
        first += CraftedIso::record(
            {"P" + std::to_string(i) + ".TXT;1", 40, 4, 0, std::string(200, '\0')});
    std::string crossing = CraftedIso::record(file("CROSS.TXT;1", 40, 4));
    crossing[0] = char(250);
    first += crossing;
    ASSERT_LT(first.size(), kCraftedSector);
    ASSERT_GT(first.size() - crossing.size() + 250, kCraftedSector);
    first.resize(kCraftedSector, char(0xFF));
    const std::string second = CraftedIso::record(file("LATER.TXT;1", 41, 5)) +
                               CraftedIso::record(file("LAST.TXT;1", 40, 4));
    iso.put(kRoot, first + second);
    iso.setRoot(kRoot, 2 * kCraftedSector);
    iso.put(40, "good");
    iso.put(41, "later");
    const auto disc = DiscImage::open(save(iso, "damaged.iso"));
    EXPECT_EQ(disc->listFolder("").size(), 10u);
    EXPECT_FALSE(disc->exists("CROSS.TXT"));
    EXPECT_EQ(disc->readFile("good.txt"), "good");
    EXPECT_EQ(disc->readFile("P7.TXT"), "good");
    EXPECT_EQ(disc->readFile("later.txt"), "later");
    EXPECT_EQ(disc->readFile("last.txt"), "good");
}

TEST_F(CraftedImages, FilesPastTheEndAreListedButNotRead) {
    CraftedIso iso = withRoot(42, {file("INSIDE.EXE;1", 40, 6), file("PAST.EXE;1", 41, 3 * 2048),
                                   file("AWAY.EXE;1", 5000, 10), file("EMPTY.TXT;1", 9000, 0)});
    iso.put(40, "inside");
    const fs::path image = save(iso, "past.iso");
    for (const fs::path& kind : {image, makeBinCue(image)}) {
        SCOPED_TRACE(kind.filename().string());
        const auto disc = DiscImage::open(kind);
        for (const char* name : {"PAST.EXE", "AWAY.EXE"}) {
            SCOPED_TRACE(name);
            const auto entry = disc->find(name);
            ASSERT_TRUE(entry);
            EXPECT_TRUE(entry->pastImageEnd);
            EXPECT_THROW(disc->readFile(name), Error);
        }
        for (const char* name : {"INSIDE.EXE", "EMPTY.TXT"})
            EXPECT_FALSE(disc->find(name)->pastImageEnd) << name;
        EXPECT_EQ(disc->readFile("inside.exe"), "inside");
        EXPECT_EQ(disc->readFile("empty.txt"), "");
    }
}

// A root folder whose extent starts with a sector of extended attributes:
// its records follow them, and the tree is read from there, as the image's
// place on the disc is checked there. (The attribute sector here holds what
// would read as another folder, so reading the root from it shows.)
TEST_F(CraftedImages, RootAfterItsExtendedAttributesIsReadThere) {
    CraftedIso iso(40);
    std::vector<CraftedRecord> decoy =
        CraftedIso::dots(kRoot, kCraftedSector, kRoot, kCraftedSector);
    decoy.push_back(file("DECOY.TXT;1", 30, 5));
    iso.writeFolder(kRoot, decoy);
    std::vector<CraftedRecord> root =
        CraftedIso::dots(kRoot, kCraftedSector, kRoot, kCraftedSector);
    for (CraftedRecord& dot : root)
        dot.attributeSectors = 1;
    root.push_back(file("REAL.TXT;1", 31, 4));
    iso.writeFolder(kRoot + 1, root);
    iso.setRoot(kRoot, kCraftedSector, 1);
    iso.put(30, "decoy");
    iso.put(31, "real");
    const fs::path image = save(iso, "attributes.iso");
    for (const fs::path& kind : {image, makeBinCue(image)}) {
        SCOPED_TRACE(kind.filename().string());
        const auto disc = DiscImage::open(kind);
        const std::vector<DiscEntry> entries = disc->listFolder("");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "REAL.TXT");
        EXPECT_EQ(disc->readFile("real.txt"), "real");
    }
}

} // namespace
} // namespace quendra::test

#include "common/Error.h"
#include "common/FolderDisc.h"
#include "discdata/DiscData.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

using Lines = std::vector<std::string>;

TEST(DiscDataSplit, LineEndsOfEveryKind) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR ends two lines
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\nb", {"a", "b"}}, // last line without an ending
        {"a\r\n", {"a"}},       // an ending after the last line adds nothing
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\0c\r\nd", {"a", "b"}}, // NUL ends the text
        {std::string("\0abc", 4), {}},
        {"trailing blank \r\n", {"trailing blank "}}, // nothing is trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitDiscDataLines(c.bytes), c.lines) << "bytes: " << c.bytes;
}

TEST(DiscDataSplit, LongLinesAreKeptWhole) {
    std::string longLine(10000, 'x');
    EXPECT_EQ(splitDiscDataLines(longLine + "\r\nnext"), (Lines{longLine, "next"}));
}

TEST(DiscDataJoin, EveryLineEndsWithCrLf) {
    EXPECT_EQ(joinDiscDataLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(joinDiscDataLines({}), "");
}

DiscDataList sample() {
    return DiscDataList(Lines{
        "*Spritecount", "4",
        "*techsupport", "Tech support:",
        "*begin3",      "Star Courier",
        "Deliver",      "*End3",
        "*BEGIN3",      "second copy",
        "*disctwo",     "*BEGINADDONS",
        "Name one",     "one.exe",
        "*****",        "",
        "*Endaddons",   "*BEGIN100",
        "Hundred",      "*disctwo ",
    });
}

TEST(DiscDataLookup, FindLineWholeLineIgnoringCaseFirstMatchWins) {
    auto list = sample();
    struct Case {
        const char* text;
        int32_t index;
    } cases[] = {
        {"*SPRITECOUNT", 0}, {"*BEGIN3", 4},     {"*end3", 7},
        {"*DISCTWO", 10},    {"*begin", -1},     {"*BEGIN3 ", -1},
        {"star courier", 5}, {"*ENDADDONS", 16}, {"*beginaddons", 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.FindLine(c.text), c.index) << c.text;
}

TEST(DiscDataLookup, MarkerBlockAndSectionReads) {
    auto list = sample();
    EXPECT_EQ(list.MarkerValue("*spritecount"), "4");
    EXPECT_EQ(list.LineAfter("*techsupport", 1), "Tech support:");
    EXPECT_EQ(list.BlockLine(3, 1), "Star Courier");
    EXPECT_EQ(list.BlockLine(100, 1), "Hundred");
    EXPECT_EQ(list.SectionItems("*BEGINADDONS", "*ENDADDONS"),
              (Lines{"Name one", "one.exe", "*****", ""}));
    // A missing marker counts as -1: offset k reads line k - 1 from the top.
    EXPECT_EQ(list.MarkerValue("*nothing"), "*Spritecount");
    EXPECT_EQ(list.LineAfter("*nothing", 2), "4");
}

TEST(DiscDataLookup, ReadsOutsideTheListFailWithTheSystemText) {
    auto list = sample();
    for (auto [marker, k, index] : {std::tuple{"*nothing", 0, -1}, std::tuple{"*disctwo ", 1, 20},
                                    std::tuple{"*BEGIN100", 5, 22}}) {
        try {
            list.LineAfter(marker, k);
            FAIL() << marker;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    DiscDataList empty;
    try {
        empty.MarkerValue("*Spritecount");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "List index out of bounds (0)");
    }
}

TEST(DiscDataLookup, PresenceStrengths) {
    DiscDataList top(Lines{"*disctwo", "x"});
    EXPECT_TRUE(top.present("*DISCTWO"));
    EXPECT_FALSE(top.presentBelowTop("*DISCTWO"));
    DiscDataList below(Lines{"x", "*DiscTwo"});
    EXPECT_TRUE(below.presentBelowTop("*disctwo"));
}

TEST(DiscDataLookup, BlockNumberOfReadsSeventhAndEighthCharacters) {
    struct Case {
        const char* line;
        std::optional<int32_t> number;
    } cases[] = {
        {"*BEGIN3", 3},
        {"*BEGIN12", 12},
        {"*begin07", 7},
        {"*BEGIN100", std::nullopt},
        {"*BEGIN", std::nullopt},
        {"abcdefX", std::nullopt},
        {"prog.ex", std::nullopt},
        {"xxxxxx9", 9},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockNumberOf(c.line), c.number) << c.line;
    EXPECT_EQ(numberedMarker("*SUPPORT", 3), "*SUPPORT3");
    EXPECT_EQ(beginMarker(12), "*BEGIN12");
    EXPECT_EQ(endMarker(0), "*END0");
}

TEST(DiscDataLookup, BlockMarkerLinesAreTheLinesMarkerLookupsCanFind) {
    const struct {
        const char* line;
        bool marker;
    } cases[] = {
        {"*BEGIN10", true},
        {"*end3", true},
        {"*Begin0", true},
        {"*END100", true},
        {"*BeginUtilities", true},
        {"*ENDADDONS", true},
        // Lookups trim nothing and spell numbers without leading zeros.
        {"*BEGIN10 ", false},
        {" *BEGIN10", false},
        {"*BEGIN010", false},
        {"*BEGIN", false},
        {"*END", false},
        {"*BEGIN-1", false},
        {"*BEGIN1x", false},
        {"*ENDLESS", false},
        {"*SUPPORT1", false},
        {"BEGIN1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBlockMarkerLine(c.line), c.marker) << '"' << c.line << '"';
}

class DiscDataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("quendra-discdata-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Engine" / "DATA");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(DiscDataFileTest, LoadThenSaveWritesCrLfEverywhere) {
    std::ofstream(root / "Engine/DATA/DiscData.QDX", std::ios::binary) << "a\nb\rc\n\rd";
    const FolderDisc paths{DiscPaths(root)};
    DiscDataList list(Lines{"old"});
    LoadDiscData(list, paths, kDiscDataFile);
    EXPECT_EQ(list.lines(), (Lines{"a", "b", "c", "", "d"}));

    SaveDiscData(list, paths, kDiscDataFile);
    std::ifstream in(root / "Engine/DATA/DiscData.QDX", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "a\r\nb\r\nc\r\n\r\nd\r\n");

    DiscDataList again;
    LoadDiscData(again, paths, kDiscDataFile);
    EXPECT_EQ(again, list);
}

TEST_F(DiscDataFileTest, MissingFileAndUnwritableFolderGiveTheSystemTexts) {
    const FolderDisc paths{DiscPaths(root)};
    DiscDataList list;
    try {
        LoadDiscData(list, paths, kDiscDataFile);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file engine\\data\\discdata.qdx");
    }

    fs::create_directories(root / "Engine/DATA/other.qdx");
    try {
        SaveDiscData(DiscDataList(Lines{"new"}), paths, "engine\\data\\other.qdx");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot create file engine\\data\\other.qdx");
    }
}

// Runs `body` as an ordinary user: root passes every permission check, which
// would hide what a read-only folder or file does. As root the body runs in a
// child process that gives up its privileges; its failures show in its exit
// status.
void asOrdinaryUser(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no unprivileged user to run as";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
            ::setuid(nobody->pw_uid) != 0)
            ::_exit(2);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the run as an ordinary user failed (status " << status << ")";
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(DiscDataSave, ReadOnlyFoldersFilesAndLinks) {
    using P = fs::perms;
    const P readOnlyFolder = P::owner_read | P::owner_exec;
    const P writableFile = P::owner_read | P::owner_write;
    const struct {
        const char* what;
        P folder;
        P file;
        // The disc data file is a link to a file in the folder "store".
        bool link;
        P storeFolder;
        bool saved;
    } cases[] = {
        {"a writable folder", P::owner_all, writableFile, false, P::owner_all, true},
        {"a read-only folder: written in place", readOnlyFolder, writableFile, false, P::owner_all,
         true},
        {"a read-only file", P::owner_all, P::owner_read, false, P::owner_all, false},
        {"a read-only file in a read-only folder", readOnlyFolder, P::owner_read, false,
         P::owner_all, false},
        {"a link: its target is replaced", P::owner_all, writableFile, true, P::owner_all, true},
        {"a link into a read-only folder", P::owner_all, writableFile, true, readOnlyFolder, true},
        {"a link to a read-only file", P::owner_all, P::owner_read, true, P::owner_all, false},
    };
    asOrdinaryUser([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const fs::path root =
                fs::temp_directory_path() / ("quendra-save-" + std::to_string(::getpid()));
            const fs::path folder = root / "Engine/DATA";
            const fs::path store = root / "store";
            fs::create_directories(folder);
            fs::create_directories(store);
            const fs::path target = c.link ? store / "real.qdx" : folder / "discdata.qdx";
            std::ofstream(target, std::ios::binary) << "keep\r\n";
            if (c.link)
                fs::create_symlink("../../store/real.qdx", folder / "discdata.qdx");
            fs::permissions(target, c.file);
            fs::permissions(store, c.storeFolder);
            fs::permissions(folder, c.folder);

            std::string error;
            try {
                SaveDiscData(DiscDataList(Lines{"new", "lines"}), FolderDisc(DiscPaths(root)),
                             kDiscDataFile);
            } catch (const Error& e) {
                error = e.message();
            }
            EXPECT_EQ(error, c.saved ? "" : "Cannot create file engine\\data\\discdata.qdx");
            EXPECT_EQ(fileBytes(target), c.saved ? "new\r\nlines\r\n" : "keep\r\n");
            EXPECT_EQ(fs::is_symlink(folder / "discdata.qdx"), c.link);
            EXPECT_EQ(fs::status(target).permissions(), c.file) << "permissions are kept";
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
                << "no temporary file is left behind";
            EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()),
                      c.link ? 1 : 0);

            fs::permissions(folder, P::owner_all);
            fs::permissions(store, P::owner_all);
            fs::remove_all(root);
        }
    });
}

} // namespace

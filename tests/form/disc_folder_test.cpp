#include "common/FolderDisc.h"
#include "form/DiscFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

class DiscFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("quendra-disc-folder-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path make(const std::string& relative, bool folder = false) {
        fs::path p = root_ / relative;
        fs::create_directories(folder ? p : p.parent_path());
        if (!folder)
            std::ofstream(p) << "*Spritecount\r\n1\r\n";
        return p;
    }

    fs::path root_;
};

TEST_F(DiscFolderTest, RefusesFoldersThatCannotStartWithTheReasonNamed) {
    fs::path empty = make("empty", true);
    make("nodata/engine/images/panels.dxg");
    fs::path nodata = root_ / "nodata";
    make("folderdata/engine/data/discdata.qdx", true);

    struct Case {
        fs::path folder;
        std::string expected;
    } cases[] = {
        {empty, empty.string() + " is not a disc: engine/data/discdata.qdx is missing"},
        {nodata, nodata.string() + " is not a disc: engine/data/discdata.qdx is missing"},
        {root_ / "folderdata", (root_ / "folderdata").string() +
                                   " is not a disc: engine/data/discdata.qdx is not a file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notADiscMessage(FolderDisc(DiscPaths(c.folder))).value_or("(accepted)"),
                  c.expected)
            << c.folder;
}

TEST_F(DiscFolderTest, AcceptsTheDiscDataInAnyLetterCase) {
    make("lower/engine/data/discdata.qdx");
    make("upper/ENGINE/DATA/DISCDATA.QDX");
    EXPECT_EQ(notADiscMessage(FolderDisc(DiscPaths(root_ / "lower"))), std::nullopt);
    EXPECT_EQ(notADiscMessage(FolderDisc(DiscPaths(root_ / "upper"))), std::nullopt);
}

} // namespace

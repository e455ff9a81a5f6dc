// `quendra check`: its command line, its exit status and output, and the demo
// disc, which must check clean.
#include "check/CheckFixture.h"

#include "check/DiscCheck.h"
#include "program/CommandLine.h"
#include "tools/demo_disc/DemoDiscFixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace quendra::test {
namespace {

using testing::HasSubstr;

TEST(CheckCommandLine, TakesOneDiscAndNoOtherOption) {
    const Options plain = parseCommandLine({"check"});
    EXPECT_TRUE(plain.check);
    EXPECT_EQ(plain.disc, "");
    EXPECT_EQ(parseCommandLine({"check", "/media/cd"}).disc, "/media/cd");
    EXPECT_TRUE(parseCommandLine({"check", "--help"}).help);
    EXPECT_FALSE(parseCommandLine({"/media/cd"}).check);
    // A disc folder named "check" given with --disc is opened, not checked.
    EXPECT_FALSE(parseCommandLine({"--disc", "check"}).check);
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"check", "--fps", "30"}, {"check", "a", "b"}})
        EXPECT_THROW(parseCommandLine(bad), UsageError);
}

struct CheckRun {
    int status;
    std::string out;
    std::string err;
};

CheckRun runOn(const std::filesystem::path& disc) {
    std::ostringstream out, err;
    const int status = runCheck(FolderDisc(DiscPaths(disc)), out, err);
    return {status, out.str(), err.str()};
}

TEST(CheckCommand, CleanDiscPrintsNothingAndExits0) {
    CheckFixture fixture;
    const CheckRun run = runOn(fixture.disc.root());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(CheckCommand, FindingsOneALineSortedAndExit1) {
    CheckFixture fixture;
    fixture.disc.removeFile("engine/images/banners/freeissue_adbar.gif");
    fixture.disc.removeFile("utils/banner.exe");
    fixture.setLine(2, "two");
    fixture.writeLines();
    const CheckRun run = runOn(fixture.disc.root());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "engine/data/discdata.qdx:2: 'two' is not a valid integer value\n"
              "engine/data/discdata.qdx:67: banner 1 program \"UTILS\\BANNER.EXE\" not found\n"
              "engine/images/banners/freeissue_adbar.gif: is missing: the side banners stay "
              "empty\n");
}

TEST(CheckCommand, FolderWithoutDiscDataExits2NamingWhatIsMissing) {
    CheckFixture fixture;
    fixture.disc.removeFile("engine/data/discdata.qdx");
    const CheckRun run = runOn(fixture.disc.root());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("engine/data/discdata.qdx is missing"));
    EXPECT_EQ(runOn(fixture.disc.root() / "no-such-folder").status, 2);
}

TEST(CheckCommand, FilesAreNamedAsTheyLieOnTheDisc) {
    CheckFixture fixture;
    std::filesystem::rename(fixture.disc.root() / "engine/images/panels.dxg",
                            fixture.disc.root() / "engine/images/PANELS.DXG");
    fixture.disc.writeImageList("engine/images/PANELS.DXG", {});
    const CheckRun run = runOn(fixture.disc.root());
    EXPECT_THAT(run.out, HasSubstr("engine/images/PANELS.DXG: no picture named \"slidething\"\n"));
}

class DemoDiscCheck : public DemoDiscTest {};

TEST_F(DemoDiscCheck, IsClean) {
    const CheckRun run = runOn(disc());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace quendra::test

// `quendra check` on images of the demo disc whose title folder runs over
// many sectors finds what it finds on the folder: nothing.

#include "ImageFixture.h"

#include "CheckReport.h"

namespace quendra::test {
namespace {

TEST(ImageCheck, LongTitleFolderChecksCleanFromEveryImageKind) {
    ScratchFolder scratch;
    const fs::path disc = scratch.path() / "disc";
    demodisc::makeDemoDisc(disc);
    ASSERT_TRUE(fs::is_regular_file(disc / "LEVIATHN" / "SETUP.EXE"));
    for (int i = 0; i < 80; ++i)
        writeFile(disc / "LEVIATHN" / ("Level data " + std::to_string(i) + ".dat"),
                  std::string(size_t(i) * 10, 'd'));
    ASSERT_EQ(checkReport(FolderDisc(DiscPaths(disc))), std::vector<std::string>{});
    makeDiscImages(disc, scratch.path());
    for (const char* image : {"demo-disc-joliet.iso", "demo-disc-rockridge.iso", "demo-disc.cue",
                              "demo-disc.bin", "demo-disc-enhanced.cue"}) {
        SCOPED_TRACE(image);
        EXPECT_EQ(checkReport(*DiscImage::open(scratch.path() / image)),
                  std::vector<std::string>{});
    }
}

} // namespace
} // namespace quendra::test

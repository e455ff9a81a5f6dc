// Mac/PC hybrid discs as genisoimage writes them: with resource forks (each
// written as an ISO 9660 associated file of the same name just before the
// file it goes with), with an HFS volume beside the ISO 9660 one, and as
// CD-ROM XA. Each reads file for file as the folder it was made from, and
// `quendra check` finds what it finds on the folder: nothing.

#include "ImageFixture.h"

#include "CheckReport.h"

namespace quendra::test {
namespace {

// An AppleDouble file ("._NAME", as Mac OS X keeps a file's Finder
// information and resource fork on other file systems) holding a resource
// fork of `forkBytes` bytes.
std::string appleDouble(size_t forkBytes) {
    const auto be32 = [](uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    const std::string finderInfo = "TEXTttxt" + std::string(24, '\0');
    const uint32_t entries = 26 + 2 * 12;
    std::string bytes = be32(0x00051607) + be32(0x00020000) + std::string(16, '\0') + "\0\2";
    bytes += be32(9) + be32(entries) + be32(uint32_t(finderInfo.size()));
    bytes += be32(2) + be32(uint32_t(entries + finderInfo.size())) + be32(uint32_t(forkBytes));
    return bytes + finderInfo + std::string(forkBytes, 'R');
}

TEST(HybridImages, ReadAsTheFolderTheyWereMadeFrom) {
    ScratchFolder scratch;
    const fs::path disc = scratch.path() / "disc";
    demodisc::makeDemoDisc(disc);
    // The same files with a resource fork beside each, of a length unlike
    // the file's.
    const fs::path forked = scratch.path() / "forked";
    fs::copy(disc, forked, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(disc))
        if (entry.is_regular_file())
            writeFile(forked / fs::relative(entry.path(), disc).parent_path() /
                          ("._" + entry.path().filename().string()),
                      appleDouble(4200));
    const FolderDisc folder{DiscPaths(disc)};
    ASSERT_EQ(checkReport(folder), std::vector<std::string>{});

    for (const char* options : {"-apple -R --osx-double", "-apple -J -R --osx-double",
                                "-hfs -R --osx-double", "-hfs -J", "-XA -R", "-apple -R"}) {
        SCOPED_TRACE(options);
        const fs::path iso = scratch.path() / "hybrid.iso";
        makeGenisoimage(forked, iso, options);
        const auto image = DiscImage::open(iso);
        for (const DiscEntry& entry : entriesBelow(folder)) {
            SCOPED_TRACE(entry.path);
            const auto found = image->find(entry.path);
            ASSERT_TRUE(found);
            ASSERT_EQ(found->folder, entry.folder);
            if (!entry.folder) {
                EXPECT_EQ(found->size, entry.size);
                EXPECT_TRUE(image->readFile(entry.path) == folder.readFile(entry.path));
            }
        }
        EXPECT_EQ(checkReport(*image), std::vector<std::string>{});
        fs::remove(iso);
    }
}

} // namespace
} // namespace quendra::test

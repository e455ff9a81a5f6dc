#include "discimage/ImageKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quendra {
namespace {

std::string readme() {
    // The test data folder need not exist, so the path is shortened by name.
    const auto path =
        (std::filesystem::path(QUENDRA_TESTDATA) / "../../../README.md").lexically_normal();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README's table is written from the list the reader dispatches on, so a
// kind added to one is in both.
TEST(ImageKinds, ReadmeTableListsEveryKind) {
    const std::string text = readme();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find(imageKindsMarkdown()), std::string::npos)
        << "README.md's table of image kinds should read:\n"
        << imageKindsMarkdown();
    for (const ImageKind& kind : imageKinds())
        EXPECT_EQ(imageReaderFor("Disc" + std::string(kind.extension)), kind.reader);
}

TEST(ImageKinds, ExtensionInAnyCaseAndUnknownOnes) {
    EXPECT_EQ(imageReaderFor("COVER.CUE"), ImageReader::CueSheet);
    EXPECT_EQ(imageReaderFor("/discs/cover.Toc"), ImageReader::TocSheet);
    EXPECT_EQ(imageReaderFor("cover.iso9660"), ImageReader::IsoOrRawSectors);
    EXPECT_EQ(imageReaderFor("cover"), ImageReader::IsoOrRawSectors);
}

} // namespace
} // namespace quendra

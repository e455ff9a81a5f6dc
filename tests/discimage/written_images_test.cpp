// Images written by the tools archives use, xorriso and genisoimage, with
// plain ISO 9660, Joliet and Rock Ridge names, and the same images as raw
// sectors: folders of one, two and forty sectors, and Rock Ridge folders
// deeper than ISO 9660's eight levels, each read file by file against the
// folder they were made from.

#include "ImageFixture.h"

#include <map>
#include <regex>
#include <sstream>

namespace quendra::test {
namespace {

struct Writer {
    const char* name;
    bool genisoimage;
    const char* options;
    // Whether the folders' records are read from the Joliet tree.
    bool joliet;
    // About how many records of the test's file names fill a sector.
    size_t recordsPerSector;
};

const Writer kWriters[] = {
    {"xorriso_plain", false, "--norock", false, 46},
    {"xorriso_joliet", false, "--norock -J", true, 39},
    {"xorriso_rockridge", false, "-R", false, 17},
    {"genisoimage_plain", true, "", false, 46},
    {"genisoimage_joliet", true, "-J", true, 39},
    {"genisoimage_rockridge", true, "-R", false, 16},
};

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

void makeImage(const Writer& writer, const fs::path& folder, const fs::path& image) {
    if (writer.genisoimage)
        makeGenisoimage(folder, image, writer.options);
    else
        makeIso(folder, image, writer.options);
}

// The length in sectors of a folder's records in an image, as isoinfo
// reads it from the folder's "." record.
size_t folderSectors(const fs::path& image, const std::string& folder, bool joliet) {
    const fs::path listing = image.string() + ".listing";
    run(std::string("{ isoinfo ") + (joliet ? "-J " : "") + "-l -i " + quoted(image) + " > " +
        quoted(listing) + "; }");
    std::istringstream lines(fileBytes(listing));
    std::string line;
    while (std::getline(lines, line)) {
        if (line != "Directory listing of /" + folder + (folder.empty() ? "" : "/"))
            continue;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (std::regex_search(line, match, std::regex(R"(\s(\d+) \w{3} .*\]\s+\.\s*$)")))
                return (std::stoul(match[1]) + 2047) / 2048;
        }
    }
    ADD_FAILURE() << "isoinfo lists no /" << folder;
    return 0;
}

std::vector<std::string> names(const std::vector<DiscEntry>& entries) {
    std::vector<std::string> out;
    for (const DiscEntry& entry : entries)
        out.push_back(entry.name);
    return out;
}

// Every file of the folder reads the same from the image, and every folder
// lists the same names.
void expectSameAsFolder(const DiscImage& image, const FolderDisc& folder) {
    const std::vector<DiscEntry> entries = entriesBelow(folder);
    EXPECT_EQ(names(image.listFolder("")), names(folder.listFolder("")));
    for (const DiscEntry& entry : entries) {
        SCOPED_TRACE(entry.path);
        const auto found = image.find(entry.path);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->path, entry.path);
        ASSERT_EQ(found->folder, entry.folder);
        if (entry.folder) {
            EXPECT_EQ(names(image.listFolder(entry.path)), names(folder.listFolder(entry.path)));
        } else {
            EXPECT_EQ(found->size, entry.size);
            EXPECT_TRUE(image.readFile(entry.path) == folder.readFile(entry.path));
        }
    }
}

class WrittenImages : public ::testing::TestWithParam<Writer> {
  protected:
    static void SetUpTestSuite() { scratch_ = new ScratchFolder; }
    static void TearDownTestSuite() { delete scratch_; }

    static fs::path path(const std::string& name) { return scratch_->path() / name; }

    // A disc folder with `count` files at its root and as many in a title
    // folder beside its installer; made once for each count.
    static fs::path discOf(size_t count) {
        const fs::path folder = path("files-" + std::to_string(count));
        if (fs::exists(folder))
            return folder;
        for (size_t i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "F%04zu.TXT", i);
            writeFile(folder / name, std::string(name) + std::string(i % 3000, 'r'));
            writeFile(folder / "TITLE" / name, std::string(i % 5000, 't') + name);
        }
        writeFile(folder / "TITLE" / "SETUP.EXE", "MZ installer");
        return folder;
    }

  private:
    static inline ScratchFolder* scratch_ = nullptr;
};

TEST_P(WrittenImages, FoldersOfOneTwoAndFortySectorsReadAsTheFolder) {
    const Writer& writer = GetParam();
    for (const size_t sectors : {1u, 2u, 40u}) {
        SCOPED_TRACE(std::to_string(sectors) + " sectors");
        const size_t count = sectors == 1 ? 5 : sectors * writer.recordsPerSector - 2;
        const fs::path folder = discOf(count);
        const fs::path iso =
            path(std::string(writer.name) + "-" + std::to_string(sectors) + ".iso");
        makeImage(writer, folder, iso);
        for (const char* listed : {"", "TITLE"}) {
            const size_t made = folderSectors(iso, listed, writer.joliet);
            if (sectors == 1)
                EXPECT_EQ(made, 1u) << listed;
            else
                EXPECT_GE(made, sectors) << listed;
        }
        const FolderDisc source{DiscPaths(folder)};
        for (const fs::path& image : {iso, makeBinCue(iso)}) {
            SCOPED_TRACE(image.filename().string());
            expectSameAsFolder(*DiscImage::open(image), source);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WrittenImages, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// Rock Ridge keeps a folder deeper than eight levels where it belongs:
// genisoimage moves it to rr_moved and leaves a link in its place, xorriso
// writes it in place.
TEST(DeepRockRidgeFolders, ReadWhereTheyBelong) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "deep";
    fs::path deep = folder;
    for (int level = 1; level <= 11; ++level) {
        deep /= "Level " + std::to_string(level);
        writeFile(deep / ("at level " + std::to_string(level) + ".txt"),
                  "level " + std::to_string(level));
    }
    const fs::path ninth =
        folder / "Level 1/Level 2/Level 3/Level 4/Level 5/Level 6/Level 7/Level 8/Level 9";
    for (int i = 0; i < 40; ++i)
        writeFile(ninth / ("many " + std::to_string(i) + ".dat"),
                  std::string(size_t(i) * 100, 'm'));
    const FolderDisc source{DiscPaths(folder)};
    struct Case {
        const char* image;
        bool genisoimage;
        const char* options;
    };
    for (const Case& c : {Case{"genisoimage.iso", true, "-R"},
                          Case{"genisoimage-joliet.iso", true, "-R -J -joliet-long"},
                          Case{"xorriso.iso", false, "-R"}}) {
        SCOPED_TRACE(c.image);
        const fs::path iso = scratch.path() / c.image;
        if (c.genisoimage)
            makeGenisoimage(folder, iso, c.options);
        else
            makeIso(folder, iso, c.options);
        for (const fs::path& image : {iso, makeBinCue(iso)}) {
            SCOPED_TRACE(image.filename().string());
            const auto disc = DiscImage::open(image);
            // What the source holds, and rr_moved beside it, emptied of the
            // folders shown in their places.
            std::vector<DiscEntry> root = disc->listFolder("");
            if (c.genisoimage) {
                ASSERT_EQ(names(root), (std::vector<std::string>{"Level 1", "rr_moved"}));
                EXPECT_TRUE(disc->listFolder("rr_moved").empty());
            }
            for (const DiscEntry& entry : entriesBelow(source)) {
                SCOPED_TRACE(entry.path);
                const auto found = disc->find(entry.path);
                ASSERT_TRUE(found);
                ASSERT_EQ(found->folder, entry.folder);
                if (entry.folder)
                    EXPECT_EQ(names(disc->listFolder(entry.path)),
                              names(source.listFolder(entry.path)));
                else
                    EXPECT_TRUE(disc->readFile(entry.path) == source.readFile(entry.path));
            }
        }
    }
}

} // namespace
} // namespace quendra::test

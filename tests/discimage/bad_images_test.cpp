// Files that are no readable disc image give one clear error, never a crash;
// an image cut short still reads what it holds and refuses the rest.

#include "ImageFixture.h"

#include "common/Error.h"

#include <functional>

namespace quendra::test {
namespace {

class BadImages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder;
        const fs::path source = scratch_->path() / "disc";
        writeFile(source / "README.TXT", "first file");
        writeFile(source / "ENGINE" / "IMAGES" / "MAINBG.BMP", std::string(300000, 'b'));
        writeFile(source / "ENGINE" / "LAST.BIN", std::string(200000, 'z'));
        makeIso(source, path("whole.iso"), "--norock -J -no-pad");
        run(quoted(QUENDRA_ISO2BINCUE) + " " + quoted(path("whole.iso")) + " " +
            quoted(path("whole.bin")) + " " + quoted(path("whole.cue")));
        run(quoted(QUENDRA_ISO2BINCUE) + " --subchannel " + quoted(path("whole.iso")) + " " +
            quoted(path("whole-sub.img")) + " " + quoted(path("whole-sub.toc")));
    }
    static void TearDownTestSuite() { delete scratch_; }

    static fs::path path(const std::string& name) { return scratch_->path() / name; }

    // A copy of an image's first `bytes` bytes.
    static fs::path cut(const std::string& from, const std::string& to, size_t bytes) {
        writeFile(path(to), fileBytes(path(from)).substr(0, bytes));
        return path(to);
    }

  private:
    static inline ScratchFolder* scratch_ = nullptr;
};

// Raw sector headers with consecutive addresses both every 2352 and every
// 2448 bytes.
std::string sectorsAtBothStrides() {
    std::string bytes(6 * 2448, '\0');
    for (size_t stride : {2352u, 2448u}) {
        for (size_t i = 0; i < 5; ++i) {
            const size_t at = i * stride;
            bytes.replace(at, 12, "\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12);
            bytes[at + 12] = 0x00;
            bytes[at + 13] = 0x02;
            bytes[at + 14] = char(i);
            bytes[at + 15] = 0x01;
        }
    }
    return bytes;
}

TEST_F(BadImages, EachGivesOneClearMessage) {
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        const char* why;
    };
    const Case cases[] = {
        {"a text file",
         [] {
             writeFile(path("notes.iso"), "These are notes, not a disc.\n");
             return path("notes.iso");
         },
         "it holds no ISO 9660 file system"},
        {"an empty file",
         [] {
             writeFile(path("empty.iso"), "");
             return path("empty.iso");
         },
         "it holds no ISO 9660 file system"},
        {"noise named .bin",
         [] {
             std::string noise(300000, '\0');
             for (size_t i = 0; i < noise.size(); ++i)
                 noise[i] = char((i * 7919) >> 3);
             writeFile(path("noise.bin"), noise);
             return path("noise.bin");
         },
         "it holds no ISO 9660 file system"},
        {"a missing file", [] { return path("nowhere.iso"); }, "No such file or directory"},
        {"a folder", [] { return path("disc"); }, "it is a folder"},
        {"a cue sheet naming a missing bin",
         [] {
             writeFile(path("lost.cue"),
                       "FILE \"lost.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
             return path("lost.cue");
         },
         "lost.bin"},
        {"a cue sheet of nonsense",
         [] {
             writeFile(path("nonsense.cue"), "GARBAGE IN\nTRACK ?? WHAT\n");
             return path("nonsense.cue");
         },
         ""},
        {"an NRG of nonsense",
         [] {
             writeFile(path("nonsense.nrg"), std::string(4096, 'n'));
             return path("nonsense.nrg");
         },
         ""},
        {"an ISO cut inside its volume descriptors",
         [] { return cut("whole.iso", "head.iso", 34000); }, ""},
        {"an ISO cut before its root folder",
         [] { return cut("whole.iso", "short.iso", 18 * 2048); }, ""},
        {"sectors with subchannel cut inside a volume descriptor",
         [] { return cut("whole-sub.img", "head-sub.img", 16 * 2448 + 1200); }, ""},
        {"an enhanced CD's data track .bin alone, mastered for neither its place nor 0",
         [] {
             makeIso(path("disc"), path("misplaced.iso"), "--norock -J -C 0,12345");
             run(quoted(QUENDRA_ISO2BINCUE) + " --audio 1 --second-session 11400 " +
                 quoted(path("misplaced.iso")) + " " + quoted(path("misplaced (Track 2).bin")) +
                 " " + quoted(path("misplaced.cue")));
             return path("misplaced (Track 2).bin");
         },
         "its root folder cannot be read"},
        {"raw sectors whose stride could be either",
         [] {
             writeFile(path("both.img"), sectorsAtBothStrides());
             return path("both.img");
         },
         "its raw sectors follow each other both every 2352 bytes and every 2448 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path image = c.make();
        const std::string message = openError(image);
        const std::string prefix = image.string() + " is not a disc image: ";
        ASSERT_TRUE(message.starts_with(prefix)) << message;
        const std::string why = message.substr(prefix.size());
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// Where the cut falls inside the files, those before it read whole and the
// others, listed as lying past the image's end, give the folder disc's error.
TEST_F(BadImages, ImageCutShortReadsWhatItHolds) {
    for (const char* kind : {"iso", "bin", "img with subchannel, cut mid-sector"}) {
        SCOPED_TRACE(kind);
        fs::path image;
        if (std::string(kind) == "iso") {
            image = cut("whole.iso", "cut.iso", fs::file_size(path("whole.iso")) - 100000);
        } else if (std::string(kind) != "bin") {
            image = cut("whole-sub.img", "cut-sub.img",
                        fs::file_size(path("whole-sub.img")) - 50 * 2448 - 1000);
        } else {
            cut("whole.bin", "cut.bin", fs::file_size(path("whole.bin")) - 50 * 2352);
            writeFile(path("cut.cue"),
                      "FILE \"cut.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
            image = path("cut.cue");
        }
        const auto disc = DiscImage::open(image);
        int read = 0;
        int refused = 0;
        for (const char* spelled :
             {"Readme.txt", "Engine\\Last.bin", "engine\\images\\mainbg.bmp"}) {
            const auto entry = disc->find(spelled);
            ASSERT_TRUE(entry);
            try {
                EXPECT_EQ(disc->readFile(spelled).size(), entry->size);
                EXPECT_FALSE(entry->pastImageEnd);
                ++read;
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), std::string("Cannot open file ") + spelled);
                EXPECT_TRUE(entry->pastImageEnd);
                ++refused;
            }
        }
        EXPECT_GE(read, 1);
        EXPECT_GE(refused, 1);
    }
}

// An image without the disc data opens; whether it is a cover disc is the
// caller's question, answered by the file's absence.
TEST_F(BadImages, ImageWithoutDiscDataOpensWithoutIt) {
    const auto disc = DiscImage::open(path("whole.iso"));
    EXPECT_FALSE(disc->exists("engine\\data\\discdata.qdx"));
    EXPECT_TRUE(disc->isFolder("engine"));
}

} // namespace
} // namespace quendra::test

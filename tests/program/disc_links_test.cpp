#include "common/VirtualClock.h"
#include "gif/GifBuilder.h"
#include "input/PressActions.h"
#include "pages/DiscPageFiles.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace quendra;
using quendra::test::TestDisc;

namespace {

// The program started on a test disc.
struct Started {
    explicit Started(const TestDisc& disc) : platform(log), program(platform, clock, disc.files()) {
        program.windowShown();
    }
    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
};

std::string bannerGif() {
    quendra::test::GifBuilder builder(6, 2, {{10, 20, 30}});
    builder.fill(0, 0, 6, 2, 0);
    return builder.bytes();
}

// Each kind of file the menu reads from a folder disc, made a symbolic link:
// to a copy outside the disc it is refused, as the disc's pages are, with the
// pages' message; to a copy elsewhere on the disc it reads as before.
TEST(DiscLinks, EveryFileTheMenuReadsStaysOnTheDisc) {
    // The error box refusing a file, as the disc data names it (the effect
    // log escapes the quotes of the message).
    const auto refusedBox = [](const std::string& named) {
        return "error \"The disc names \\\"" + named +
               "\\\", which lies outside the disc; refused\"\n";
    };
    // What start-up made of the disc: "read", or the error box.
    const auto startUp = [](const TestDisc& disc) {
        Started s(disc);
        return s.log.str().empty() ? std::string("read") : s.log.str();
    };
    struct Kind {
        const char* what;
        const char* file; // on the disc
        // What the program made of the file, read and refused.
        std::function<std::string(const TestDisc&)> outcome;
        std::string read;
        std::string refused;
    };
    const Kind kinds[] = {
        {"disc data", "engine/data/discdata.qdx", startUp, "read",
         refusedBox("engine\\data\\discdata.qdx")},
        {"a picture", "engine/images/mainbg.bmp", startUp, "read",
         refusedBox("engine\\images\\mainbg.bmp")},
        {"an image list", "engine/images/panels.dxg", startUp, "read",
         refusedBox("engine\\images\\panels.dxg")},
        // A banner that cannot be read leaves its control empty, as ever.
        {"a banner", "engine/images/banners/banner1.gif",
         [](const TestDisc& disc) {
             Started s(disc);
             return s.log.str() + (s.form.adbanner.HasPicture() ? "shown" : "no picture");
         },
         "shown", "no picture"},
        {"a readme", "readme1.rtf",
         [](const TestDisc& disc) {
             Started s(disc);
             s.form.state.shownSlot = 1;
             s.form.handleEvent([&] { ViewReadme(s.form); });
             return s.log.str() + s.platform.readme().plainText();
         },
         "The readme\n", refusedBox("readme1.rtf")},
        {"a page", "engine/page.html",
         [](const TestDisc& disc) {
             const DiscPageFile page = readDiscPageFile(disc.files(), "/engine/page.html");
             return page.kind == DiscPageFile::Kind::Served    ? page.bytes
                    : page.kind == DiscPageFile::Kind::Refused ? std::string("refused")
                                                               : std::string("missing");
         },
         "<html>page</html>", "refused"},
    };
    for (const Kind& kind : kinds) {
        for (const bool outside : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) +
                         (outside ? ": a link out of the disc" : ": a link to the disc's own"));
            TestDisc disc(3);
            disc.writeFile("engine/images/banners/banner1.gif", bannerGif());
            disc.writeFile("readme1.rtf", "The readme");
            disc.writeFile("engine/page.html", "<html>page</html>");
            ASSERT_EQ(kind.outcome(disc), kind.read) << "as a plain file";

            const fs::path file = disc.root() / kind.file;
            const fs::path away = disc.root().string() + "-outside";
            const fs::path store = outside ? away : disc.root() / "store";
            fs::create_directories(store);
            fs::rename(file, store / file.filename());
            fs::create_symlink(fs::relative(store / file.filename(), file.parent_path()), file);
            EXPECT_EQ(kind.outcome(disc), outside ? kind.refused : kind.read);
            fs::remove_all(away);
        }
    }
}

} // namespace

// Ordinary editor use never damages the disc data file: each sequence is
// worked through the editor, saved, and the file is compared line by line.
#include "common/DiscFiles.h"
#include "editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quendra;
using quendra::test::OpenedEditor;
using quendra::test::TestDisc;
using F = EditorField;
using Lines = std::vector<std::string>;

namespace {

struct OpenedWithPictures : OpenedEditor {
    using OpenedEditor::OpenedEditor;
    // Load Game Image with a dialog that would choose a picture; counts how
    // often the dialog was asked.
    void loadGameImage() {
        form.handleEvent([&] {
            LoadGameImageClick(form, [&]() -> std::optional<Picture> {
                ++picturesAsked;
                return TestDisc::solidPicture(9, 9, 0x0000FF);
            });
        });
    }
    void close() { form.editor.visible = false; }
    int picturesAsked = 0;
};

// The index of `line` in `lines` at or after `from`.
size_t find(const Lines& lines, const std::string& line, size_t from = 0) {
    return size_t(std::find(lines.begin() + std::ptrdiff_t(from), lines.end(), line) -
                  lines.begin());
}

// Block 2 has lost its end marker and a requirement line, so line +12 is the
// next block's begin marker, written in lower case as some discs do.
Lines block2WithoutEnd() {
    Lines lines = TestDisc::discDataLines(4);
    lines.erase(lines.begin() + std::ptrdiff_t(find(lines, "*END2")));
    lines.erase(lines.begin() + std::ptrdiff_t(find(lines, "16MB RAM", find(lines, "*BEGIN2"))));
    lines[find(lines, "*BEGIN3")] = "*begin3";
    return lines;
}

// A file edited by hand whose block 2 holds block 3's begin marker.
Lines markerInsideBlock2() {
    Lines lines = TestDisc::discDataLines(4);
    lines[find(lines, "*BEGIN2") + 5] = "*BEGIN3";
    return lines;
}

// The requirements caption has lost its line: the feature block's begin
// marker follows the caption marker.
Lines captionWithoutItsLine() {
    Lines lines = TestDisc::discDataLines(4);
    lines.erase(lines.begin() + std::ptrdiff_t(find(lines, "System requirements:")));
    return lines;
}

struct Sequence {
    const char* what;
    int slots;
    Lines discData;
    std::function<void(OpenedWithPictures&)> work;
    // What the saved file holds, made from the file the editor opened.
    std::function<void(Lines&)> expectedEdits;
    std::string messages;
};

} // namespace

TEST(EditorIntegrity, OrdinaryUseNeverDamagesTheSavedFile) {
    const Sequence sequences[] = {
        {"line breaks and control characters pasted into fields",
         4,
         {},
         [](OpenedWithPictures& f) {
             f.select(2);
             f.type(F::rollout1, "first\nsecond");
             f.type(F::exePath, "A\r\nB\tC\x01");
             f.type(F::gameTitle, "two\rlines");
             EXPECT_EQ(f.editor().field(F::rollout1).text, "first second") << "the field shows it";
             EXPECT_EQ(f.editor().features[2], "two lines");
         },
         [](Lines& l) {
             const size_t begin = find(l, "*BEGIN2");
             l[begin + 1] = "two lines";
             l[begin + 2] = "first second";
             l[begin + 5] = "A  B C ";
         },
         ""},
        {"a block without its end marker", 4, block2WithoutEnd(),
         [](OpenedWithPictures& f) {
             f.select(2);
             EXPECT_EQ(f.editor().field(F::requirement3).text, "");
             EXPECT_FALSE(f.editor().field(F::requirement3).enabled);
             f.type(F::requirement3, "over the next block");
             f.type(F::requirement2, "Pentium 200");
         },
         [](Lines& l) { l[find(l, "*BEGIN2") + 11] = "Pentium 200"; }, ""},
        {"block markers typed into fields",
         11,
         {},
         [](OpenedWithPictures& f) {
             f.select(2);
             f.type(F::exePath, "*BEGIN10");
             EXPECT_EQ(f.editor().field(F::exePath).text, "GAME2\\SETUP.EXE")
                 << "the field keeps its text";
             f.type(F::readmeFile, "*end3");
             f.type(F::rollout1, "*BeginAddOns");
             f.type(F::requirementsCaption, "*ENDUTILITIES");
             // Not markers: lookups trim nothing and spell numbers without
             // leading zeros.
             f.type(F::techSupport, "*BEGIN10 ");
             f.type(F::requirement1, "*BEGIN010");
             f.select(10);
             EXPECT_EQ(f.editor().field(F::gameTitle).text, "Game 10");
             f.click(DeleteClick);
         },
         [](Lines& l) {
             const size_t begin2 = find(l, "*BEGIN2");
             l[begin2 + 9] = "*BEGIN10 ";
             l[begin2 + 10] = "*BEGIN010";
             const auto begin10 = l.begin() + std::ptrdiff_t(find(l, "*BEGIN10"));
             l.erase(begin10, begin10 + 14);
         },
         "msgbox \"A field cannot hold a block marker\"\n"
         "msgbox \"A field cannot hold a block marker\"\n"
         "msgbox \"A field cannot hold a block marker\"\n"
         "msgbox \"A field cannot hold a block marker\"\n"},
        {"a block marker already inside another block", 4, markerInsideBlock2(),
         [](OpenedWithPictures& f) {
             f.select(2);
             f.type(F::exePath, "typed over the marker");
             f.type(F::requirement3, "typed into the next block");
             f.select(3);
             f.click(DeleteClick);
         },
         [](Lines&) {}, "msgbox \"This title has no end marker\"\n"},
        {"a caption marker without its line", 4, captionWithoutItsLine(),
         [](OpenedWithPictures& f) {
             f.select(1);
             EXPECT_EQ(f.editor().field(F::requirementsCaption).text, "");
             f.type(F::requirementsCaption, "Needs:");
         },
         [](Lines&) {}, ""},
        {"a stale row after reopening",
         3,
         {},
         [](OpenedWithPictures& f) {
             f.select(2);
             f.close();
             f.open();
             EXPECT_EQ(f.editor().selectedRow, -1);
             const std::string sliders = f.file("engine/images/slider.dxg");
             f.loadGameImage();
             f.click(DeleteClick);
             EXPECT_EQ(f.picturesAsked, 0);
             EXPECT_EQ(f.file("engine/images/slider.dxg"), sliders);
             f.select(2);
             f.click(DeleteClick);
         },
         [](Lines& l) {
             const auto begin2 = l.begin() + std::ptrdiff_t(find(l, "*BEGIN2"));
             l.erase(begin2, begin2 + 14);
         },
         ""},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        const Lines opened = s.discData.empty() ? TestDisc::discDataLines(s.slots) : s.discData;
        OpenedWithPictures f(s.slots, opened);
        f.takeLog();
        s.work(f);
        f.click(SaveClick);
        EXPECT_EQ(f.takeLog(), s.messages);

        Lines expected = opened;
        s.expectedEdits(expected);
        const Lines saved = splitDiscDataLines(f.file("engine/data/discdata.qdx"));
        for (size_t i = 0; i < std::max(saved.size(), expected.size()); ++i) {
            EXPECT_EQ(i < saved.size() ? saved[i] : "(no line)",
                      i < expected.size() ? expected[i] : "(no line)")
                << "line " << i;
        }
    }
}

// Fixture discs with one fault each, and the lines the check reports for them.
#include "check/CheckFixture.h"

#include "check/DiscCheck.h"
#include "common/Error.h"
#include "common/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace quendra::test {
namespace {

using Fixture = CheckFixture;

std::vector<std::string> report(const Fixture& fixture) {
    std::vector<std::string> lines;
    for (const Finding& finding : checkDisc(fixture.disc.files()))
        lines.push_back(formatFinding(finding));
    return lines;
}

TEST(DiscCheck, FixtureIsClean) {
    Fixture fixture;
    EXPECT_THAT(report(fixture), testing::IsEmpty());
}

struct Fault {
    const char* name;
    std::function<void(Fixture&)> apply;
    std::vector<std::string> expected;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

const std::string kData = "engine/data/discdata.qdx";
std::string at(int line, const std::string& message) {
    return kData + ":" + std::to_string(line) + ": " + message;
}

std::vector<PictureItemData> panelsWithout(const std::string& name) {
    std::vector<PictureItemData> items;
    for (const char* panel :
         {"slidething", "installnow", "installnowB", "viewreadme", "viewreadmeB", "printreadme",
          "printreadmeB", "PANEL_DEM", "PANEL_INFO", "PANEL_TOP2", "PANEL_BOT2"})
        if (panel != name)
            items.push_back(TestDisc::item(panel, 10, 10, 0x102030));
    return items;
}

const Fault kFaults[] = {
    // The slider count.
    {"SpritecountMissing",
     [](Fixture& f) { f.setLine(1, "*Spritecounts"); },
     {kData + ": \"*Spritecount\" is missing"}},
    {"SpritecountNotANumber",
     [](Fixture& f) { f.setLine(2, "3x"); },
     {at(2, "'3x' is not a valid integer value")}},
    {"SpritecountAbove25",
     [](Fixture& f) { f.setLine(2, "26"); },
     {at(2, "slider count 26 is outside 1 to 25")}},
    {"SpritecountBelow1",
     [](Fixture& f) { f.setLine(2, "0"); },
     {at(2, "slider count 0 is outside 1 to 25")}},
    {"SpritecountOnLastLine",
     [](Fixture& f) {
         f.setLine(1, "*count");
         f.lines.push_back("*Spritecount");
     },
     {at(70, "\"*Spritecount\" has no line after it: List index out of bounds (70)")}},

    // Title blocks and the feature block.
    {"TitleBlockMissing",
     [](Fixture& f) {
         f.setLine(2, "4");
         f.disc.writeSliderLists(5);
     },
     {kData + ": title block 3 is missing: no \"*BEGIN3\" line"}},
    {"TitleBlockWithoutEnd",
     [](Fixture& f) { f.setLine(27, "*ENDONE"); },
     {at(14, "\"*BEGIN1\" has no \"*END1\"")}},
    {"TitleBlockEndAboveBegin",
     [](Fixture& f) { f.setLine(12, "*end1"); },
     {at(12, "\"*END1\" stands above \"*BEGIN1\"")}},
    {"TitleBlockShort",
     [](Fixture& f) { f.eraseLine(26); },
     {at(14, "title block 1 has 13 lines from \"*BEGIN1\" to \"*END1\", needs 14")}},
    {"FeatureBlockMissing",
     [](Fixture& f) { f.setLine(7, "*BEGINO"); },
     {kData + ": feature block is missing: no \"*BEGIN0\" line"}},
    {"FeatureBlockShort",
     [](Fixture& f) { f.eraseLine(12); },
     {at(7, "feature block has 6 lines from \"*BEGIN0\" to \"*END0\", needs 7")}},

    // Entries found again by their text must not equal a line above them.
    {"TitleEqualsEarlierLine",
     [](Fixture& f) { f.setLine(29, "deliver PARCELS"); },
     {at(29, "Demos menu entry \"deliver PARCELS\" equals line 16, letter case aside: "
             "choosing it acts on line 16")}},
    {"UtilityNameEqualsEarlierLine",
     [](Fixture& f) { f.setLine(47, "disk tool"); },
     {at(47, "Utilities menu entry \"disk tool\" equals line 43, letter case aside: "
             "choosing it acts on line 43")}},
    {"SupportCaptionOnFirstLine",
     [](Fixture& f) { f.lines.insert(f.lines.begin(), "Drivers"); },
     {at(59, "Support menu entry \"Drivers\" equals line 1, letter case aside: "
             "choosing it acts on line 1")}},
    {"MenuRowsPast11",
     [](Fixture& f) {
         std::vector<std::string> pairs;
         for (int k = 1; k <= 10; ++k) {
             pairs.push_back("Tool " + std::to_string(k));
             pairs.push_back("UTILS\\ZIP.EXE");
         }
         f.insertAfter(48, pairs);
     },
     {at(65, "Utilities menu entry \"Tool 9\" is row 12: only the first 11 rows can be chosen"),
      at(67, "Utilities menu entry \"Tool 10\" is row 13: only the first 11 rows can be chosen")}},

    // Markers.
    {"MarkerWithTrailingBlank",
     [](Fixture& f) { f.setLine(68, "*BANNER2 "); },
     {at(68, "marker \"*BANNER2 \" ends in blanks: the program does not find it")}},
    {"BlockMarkerWithTrailingTab",
     [](Fixture& f) { f.setLine(28, "*begin2\t"); },
     {kData + ": title block 2 is missing: no \"*BEGIN2\" line",
      at(28, "marker \"*begin2\t\" ends in blanks: the program does not find it")}},
    {"DiscTwoOnFirstLine",
     [](Fixture& f) { f.lines.insert(f.lines.begin(), "*disctwo"); },
     {at(1, "\"*disctwo\" on the first line is not seen")}},
    {"CaptionMarkerMissing",
     [](Fixture& f) { f.setLine(3, "*tech support"); },
     {kData + ": \"*techsupport\" is missing: the first line is shown as its caption"}},
    {"SectionWithoutEnd",
     [](Fixture& f) { f.setLine(53, "*ENDADDON"); },
     {at(50, "\"*BEGINADDONS\" has no \"*ENDADDONS\"")}},
    {"LongLine",
     [](Fixture& f) { f.setLine(37, std::string(5000, 'x')); },
     {at(37, "line is 5000 characters long: at most 4095 are read")}},

    // Image lists, background and banner pictures.
    {"PanelsMissing",
     [](Fixture& f) { f.disc.removeFile("engine/images/panels.dxg"); },
     {"engine/images/panels.dxg: Cannot open file engine\\images\\panels.dxg"}},
    {"PanelsNotAList",
     [](Fixture& f) { f.disc.writeFile("engine/images/panels.dxg", "not a list"); },
     {"engine/images/panels.dxg: Invalid stream format"}},
    {"PanelsWithoutName",
     [](Fixture& f) {
         f.disc.writeImageList("engine/images/panels.dxg", panelsWithout("PANEL_INFO"));
     },
     {"engine/images/panels.dxg: no picture named \"PANEL_INFO\""}},
    {"SliderListsOneShortForEditor",
     [](Fixture& f) { f.disc.writeSliderLists(3); },
     {"engine/images/slider.dxg: 3 pictures, the editor needs 4 (slider count 3)",
      "engine/images/slider2.dxg: 3 pictures, the editor needs 4 (slider count 3)"}},
    {"SliderListsShortForFrontEnd",
     [](Fixture& f) { f.disc.writeSliderLists(2); },
     {"engine/images/slider.dxg: 2 pictures, the front-end needs 3 (slider count 3)",
      "engine/images/slider.dxg: 2 pictures, the editor needs 4 (slider count 3)",
      "engine/images/slider2.dxg: 2 pictures, the front-end needs 3 (slider count 3)",
      "engine/images/slider2.dxg: 2 pictures, the editor needs 4 (slider count 3)"}},
    {"SecondDiscWithoutBlankTopPanel",
     [](Fixture& f) {
         f.lines.push_back("*disctwo");
         f.disc.writeImageList("engine/images/top_panels.dxg",
                               {TestDisc::item("panel_top_none", 10, 10, 0)});
     },
     {"engine/images/top_panels.dxg: no picture named \"panel_top_blank\""}},
    {"TopPanelsWithoutNone",
     [](Fixture& f) {
         f.disc.writeImageList("engine/images/top_panels.dxg",
                               {TestDisc::item("panel_top_blank", 10, 10, 0)});
     },
     {"engine/images/top_panels.dxg: no picture named \"panel_top_none\""}},
    {"BackgroundMissing",
     [](Fixture& f) { f.disc.removeFile("engine/images/mainbg.bmp"); },
     {"engine/images/mainbg.bmp: Cannot open file engine\\images\\mainbg.bmp"}},
    {"BackgroundNotABitmap",
     [](Fixture& f) { f.disc.writeFile("engine/images/mainbg.bmp", "PNG, not a bitmap"); },
     {"engine/images/mainbg.bmp: Bitmap image is not valid"}},
    {"BannerGifBroken",
     [](Fixture& f) { f.disc.writeFile("engine/images/banners/banner1.gif", "GIF89a"); },
     {"engine/images/banners/banner1.gif: does not decode as a GIF picture"}},
    {"NoBannerGif",
     [](Fixture& f) { f.disc.removeFile("engine/images/banners/banner1.gif"); },
     {"engine/images/banners: none of banner0.gif to banner8.gif is there: the middle "
      "banner stays empty"}},
    {"SideBannerMissing",
     [](Fixture& f) { f.disc.removeFile("engine/images/banners/freeissue_adbar.gif"); },
     {"engine/images/banners/freeissue_adbar.gif: is missing: the side banners stay empty"}},

    // What the disc data names for the shell and the page view.
    {"InstallerMissing",
     [](Fixture& f) { f.disc.removeFile("COURIER/SETUP.EXE"); },
     {at(19, "installer \"COURIER\\SETUP.EXE\" of block 1 not found")}},
    {"InstallerNoIsNotLookedFor",
     [](Fixture& f) {
         f.setLine(19, "no");
         f.disc.removeFile("COURIER/SETUP.EXE");
     },
     {}},
    {"InstallerEmpty",
     [](Fixture& f) { f.setLine(19, ""); },
     {at(19, "installer of block 1 is empty: write \"no\" to leave the title out of the "
             "Demos menu")}},
    {"ReadmeMissing",
     [](Fixture& f) { f.disc.removeFile("readmes/Leviathn.rtf"); },
     {at(36, "readme \"READMES\\LEVIATHN.RTF\" of block 2 not found")}},
    {"ExesProgramMissing",
     [](Fixture& f) { f.setLine(21, "intro.exe"); },
     {at(21, "program \"Exes/intro.exe\" of block 1 not found")}},
    {"ExesProgramPresent",
     [](Fixture& f) {
         f.setLine(21, "intro.exe");
         f.disc.writeFile("EXES/INTRO.EXE", "x");
     },
     {}},
    {"UtilityProgramMissing",
     [](Fixture& f) { f.disc.removeFile("utils/zip.exe"); },
     {at(48, "Utilities program \"UTILS\\ZIP.EXE\" not found")}},
    {"UtilityWithoutProgramLine",
     [](Fixture& f) { f.eraseLine(48); },
     {at(47, "Utilities menu entry \"Zip Tool\" has no program line before "
             "\"*ENDUTILITIES\"")}},
    {"AddOnProgramMissing",
     [](Fixture& f) { f.disc.removeFile("ADDONS/MAPS.EXE"); },
     {at(52, "Add-Ons program \"ADDONS\\MAPS.EXE\" not found")}},
    {"SupportPageMissing",
     [](Fixture& f) { f.disc.removeFile("engine/help.html"); },
     {at(56, "Support page \"engine\\help.html\" not found")}},
    {"SupportPageWithPlace", [](Fixture& f) { f.setLine(56, "engine\\help.html#drivers"); }, {}},
    {"SupportProgramMissing",
     [](Fixture& f) { f.disc.removeFile("utils/drivers.exe"); },
     {at(59, "Support program \"UTILS\\DRIVERS.EXE\" not found")}},
    {"SupportTargetEmpty",
     [](Fixture& f) { f.setLine(56, ""); },
     {at(56, "Support menu entry \"Help pages\" has an empty target: choosing it does "
             "nothing")}},
    {"MascotPageMissing",
     [](Fixture& f) { f.setLine(65, "engine\\tapir.html"); },
     {at(65, "Saffron Tapir page \"engine\\tapir.html\" not found")}},
    {"BannerProgramMissing",
     [](Fixture& f) { f.disc.removeFile("utils/banner.exe"); },
     {at(67, "banner 1 program \"UTILS\\BANNER.EXE\" not found")}},
    {"BannerCommandEmpty",
     [](Fixture& f) { f.setLine(67, ""); },
     {at(67, "banner 1 has an empty command: a click does nothing")}},
};

class DiscFault : public testing::TestWithParam<Fault> {};

TEST_P(DiscFault, IsReported) {
    Fixture fixture;
    GetParam().apply(fixture);
    fixture.writeLines();
    EXPECT_EQ(report(fixture), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, DiscFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

// The fixture disc as an image cut short would give it: the named files
// are listed, but their bytes lie past the image's end.
class CutShortDisc : public DiscFileAccess {
  public:
    CutShortDisc(const DiscFileAccess& disc, std::vector<std::string> cut)
        : disc_(disc), cut_(std::move(cut)) {}

    std::optional<DiscEntry> find(std::string_view spelled) const override {
        auto entry = disc_.find(spelled);
        if (entry && std::find(cut_.begin(), cut_.end(), asciiLower(entry->path)) != cut_.end())
            entry->pastImageEnd = true;
        return entry;
    }
    std::string readFile(std::string_view spelled) const override {
        if (const auto entry = find(spelled); entry && entry->pastImageEnd)
            throw Error(messages::cannotOpenFile(spelled));
        return disc_.readFile(spelled);
    }
    std::vector<DiscEntry> listFolder(std::string_view spelled) const override {
        return disc_.listFolder(spelled);
    }
    std::optional<std::filesystem::path> localFolder() const override { return std::nullopt; }
    std::string description() const override { return "cut.iso"; }

  private:
    const DiscFileAccess& disc_;
    std::vector<std::string> cut_;
};

TEST(DiscCheck, NamedFilesPastTheEndOfAnImageAreReported) {
    Fixture fixture;
    const CutShortDisc image(fixture.disc.files(),
                             {"courier/setup.exe", "readmes/leviathn.rtf", "utils/zip.exe",
                              "engine/help.html", "utils/banner.exe", "utils/unnamed.exe"});
    fixture.disc.writeFile("utils/unnamed.exe", "x");
    std::vector<std::string> lines;
    for (const Finding& finding : checkDisc(image))
        lines.push_back(formatFinding(finding));
    const std::string past = " lies past the end of the disc image (is the image cut short?)";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         at(19, "installer \"COURIER\\SETUP.EXE\" of block 1" + past),
                         at(36, "readme \"READMES\\LEVIATHN.RTF\" of block 2" + past),
                         at(48, "Utilities program \"UTILS\\ZIP.EXE\"" + past),
                         at(56, "Support page \"engine\\help.html\"" + past),
                         at(67, "banner 1 program \"UTILS\\BANNER.EXE\"" + past)}));
}

// A folder disc whose files lead off it through links: the named files are
// reported, and a picture the menu reads with the read's own refusal.
TEST(DiscCheck, NamedFilesOutsideAFolderDiscAreReported) {
    Fixture fixture;
    const std::filesystem::path away = fixture.disc.root().string() + "-away";
    std::filesystem::create_directories(away);
    for (const char* file : {"readmes/courier.rtf", "utils/zip.exe", "engine/images/mainbg.bmp"}) {
        const std::filesystem::path onDisc = fixture.disc.root() / file;
        std::filesystem::rename(onDisc, away / onDisc.filename());
        std::filesystem::create_symlink(away / onDisc.filename(), onDisc);
    }
    const std::string outside = " lies outside the disc (through a symbolic link or \"..\") and "
                                "is refused";
    EXPECT_EQ(report(fixture),
              (std::vector<std::string>{
                  at(22, "readme \"READMES\\COURIER.RTF\" of block 1" + outside),
                  at(48, "Utilities program \"UTILS\\ZIP.EXE\"" + outside),
                  "engine/images/mainbg.bmp: The disc names \"engine\\images\\mainbg.bmp\", "
                  "which lies outside the disc; refused"}));
    std::filesystem::remove_all(away);
}

} // namespace
} // namespace quendra::test

#include "support/TestDisc.h"

#include "discdata/DiscData.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra::test {

namespace {
int sequence = 0;
}

Picture TestDisc::solidPicture(int32_t width, int32_t height, TColor color) {
    return Picture::bitmapFromPixels(
        width, height, std::vector<Pixel>(size_t(width) * size_t(height), ColorMatch(color)));
}

PictureItemData TestDisc::item(const std::string& name, int32_t width, int32_t height,
                               TColor color) {
    PictureItemData data;
    data.name = name;
    data.picture = solidPicture(width, height, color);
    return data;
}

std::vector<std::string> TestDisc::discDataLines(int slots) {
    std::vector<std::string> lines = {"*Spritecount",
                                      std::to_string(slots),
                                      "*techsupport",
                                      "Tech support:",
                                      "*systemrequirements",
                                      "System requirements:",
                                      "*BEGIN0",
                                      "Feature Title",
                                      "no",
                                      "Feature line one",
                                      "Feature line two",
                                      "Feature line three",
                                      "*END0"};
    for (int n = 1; n < slots; ++n) {
        std::string t = std::to_string(n);
        for (const std::string& line : std::vector<std::string>{
                 "*BEGIN" + t, "Game " + t, "Roll one " + t, "Roll two " + t, "Roll three " + t,
                 "GAME" + t + "\\SETUP.EXE", "Large Title " + t, "no", "readme" + t + ".rtf",
                 "support " + t, "Windows 95", "Pentium 133", "16MB RAM", "*END" + t})
            lines.push_back(line);
    }
    return lines;
}

TestDisc::TestDisc(int slots)
    : root_(fs::temp_directory_path() /
            ("quendra-disc-" + std::to_string(::getpid()) + "-" + std::to_string(++sequence))),
      files_(DiscPaths(root_)) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "engine/images/banners");
    fs::create_directories(root_ / "engine/data");

    std::string bmp = solidPicture(800, 573, 0x204060).writePayload();
    writeFile("engine/images/mainbg.bmp", bmp.substr(4));

    std::vector<PictureItemData> panels = {
        item("slidething", 800, 4, 0x00FF00),   item("topslider", 10, 10, 0x111111),
        item("installnow", 100, 30, 0x0000FF),  item("installnowB", 100, 30, 0x000080),
        item("viewreadme", 50, 80, 0x00FFFF),   item("viewreadmeB", 50, 80, 0x008080),
        item("printreadme", 40, 70, 0xFF00FF),  item("printreadmeB", 40, 70, 0x800080),
        item("PANEL_DEM", 200, 120, 0x605040),  item("PANEL_INFO", 230, 70, 0x303030),
        item("PANEL_TOP2", 800, 106, 0x101010), item("PANEL_BOT2", 800, 34, 0x202020),
    };
    writeImageList("engine/images/panels.dxg", panels);
    writeImageList("engine/images/top_panels.dxg", {item("panel_top_none", 800, 100, 0x402000),
                                                    item("panel_top_blank", 800, 100, 0x004020)});
    writeImageList("engine/images/banners.dxg", {item("", 10, 10, 0x123456)});
    writeSliderLists(slots + 1);
    writeDiscData(discDataLines(slots));
}

TestDisc::~TestDisc() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void TestDisc::writeSliderLists(int pictures, const std::vector<int32_t>& tileWidths) {
    std::vector<PictureItemData> large, small;
    for (int i = 0; i < pictures; ++i) {
        large.push_back(item("", 360, 230, RGB(uint8_t(40 + i * 10), 80, 160)));
        int32_t width = i < int(tileWidths.size()) ? tileWidths[size_t(i)] : 60;
        small.push_back(item("", width, 45, RGB(200, uint8_t(40 + i * 10), 60)));
    }
    writeImageList("engine/images/slider.dxg", large);
    writeImageList("engine/images/slider2.dxg", small);
}

void TestDisc::writeDiscData(const std::vector<std::string>& lines) {
    writeFile("engine/data/discdata.qdx", joinDiscDataLines(lines));
}

void TestDisc::writeImageList(const std::string& relative,
                              const std::vector<PictureItemData>& items) {
    writeFile(relative, writePictureCollection(items));
}

void TestDisc::writeFile(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << bytes;
}

void TestDisc::removeFile(const std::string& relative) {
    fs::remove(root_ / relative);
}

} // namespace quendra::test

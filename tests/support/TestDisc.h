#pragma once

#include "common/FolderDisc.h"
#include "formats/Picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quendra::test {

// A small but complete disc in a temporary folder: background, the five image
// lists with every name the program looks up, and disc data for `slots`
// slots. Tests change single files to show a fault.
class TestDisc {
  public:
    explicit TestDisc(int slots = 4);
    ~TestDisc();
    TestDisc(const TestDisc&) = delete;
    TestDisc& operator=(const TestDisc&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The disc's files, as the program reads them.
    const FolderDisc& files() const { return files_; }

    static std::vector<std::string> discDataLines(int slots);
    void writeDiscData(const std::vector<std::string>& lines);
    void writeImageList(const std::string& relative, const std::vector<PictureItemData>& items);
    void writeFile(const std::string& relative, const std::string& bytes);
    void removeFile(const std::string& relative);

    // Slider and strip pictures for the slots, `width` wide each unless
    // `widths` gives them one by one.
    void writeSliderLists(int pictures, const std::vector<int32_t>& tileWidths = {});

    static Picture solidPicture(int32_t width, int32_t height, TColor color);
    static PictureItemData item(const std::string& name, int32_t width, int32_t height,
                                TColor color);

  private:
    std::filesystem::path root_;
    FolderDisc files_;
};

} // namespace quendra::test

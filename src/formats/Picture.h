#pragma once

#include "formats/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// One bitmap picture of an image list: a "TBitmap" (a bitmap file image) or a
// "TDIB" (a device-independent bitmap without file header). It keeps the
// encoding it was read with (header kind, colour table, bit fields, run-length
// data as read) so that writing it back gives the same bytes; pixels are
// decoded when first asked for.
class Picture {
  public:
    enum class Kind { Empty, Bitmap, Dib };

    Picture();
    ~Picture();
    Picture(const Picture&);
    Picture& operator=(const Picture&);
    Picture(Picture&&) noexcept;
    Picture& operator=(Picture&&) noexcept;

    Kind kind() const;
    bool empty() const;
    // The class name as written in an image-list file ("TBitmap", "TDIB").
    std::string className() const;

    int32_t width() const;
    int32_t height() const;
    int bitCount() const;
    // Whether the pixels are kept run-length encoded (RLE8 or RLE4) as read.
    bool runLength() const;

    // The colour table of a picture of 8 or fewer bits per pixel, as colour
    // values in table order; empty for deeper pictures. A "TDIB" always has
    // all 256 entries (those past its colour count black).
    std::vector<TColor> palette() const;

    // The picture as pixels, top row first, width x height, each the
    // ColorMatch conversion of the picture colour. Run-length data is expanded
    // on the first call; an index past the colour table is black.
    const std::vector<Pixel>& pixels() const;

    // A 24-bit "TBitmap" holding the given pixels (top row first).
    static Picture bitmapFromPixels(int32_t width, int32_t height,
                                    const std::vector<Pixel>& pixels);

    // Payload readers and writers (the picture's own data, after the class
    // name). Errors are quendra::Error with the system's texts.
    static Picture readBitmapPayload(std::string_view bytes);
    static Picture readDibPayload(std::string_view bytes);
    std::string writePayload() const;

    struct Data;

  private:
    explicit Picture(std::shared_ptr<Data> data);
    std::shared_ptr<Data> data_;
};

// One item of an image list as stored in a file, with the defaults of a new item.
struct PictureItemData {
    std::string name;
    Picture picture;
    int32_t patternWidth = 0;
    int32_t patternHeight = 0;
    int32_t skipWidth = 0;
    int32_t skipHeight = 0;
    bool systemMemory = false;
    bool transparent = true;
    TColor transparentColor = 0;
};

// Reads an image-list file image, appending the items in file order to
// `items`. On an error the items read before it stay in `items` and the error
// (quendra::Error with the system's text) is thrown.
void readPictureCollection(std::string_view fileBytes, std::vector<PictureItemData>& items);

// The file image of a list of items, byte for byte as the writer lays it out.
std::string writePictureCollection(const std::vector<PictureItemData>& items);

} // namespace quendra

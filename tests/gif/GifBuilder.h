#pragma once

// Builds small GIF files in memory with giflib's encoder, for tests, seeds and
// benchmarks. Blocks are written in the order the calls come.

#include <gif_lib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quendra::test {

struct Rgb {
    uint8_t r, g, b;
};

class GifBuilder {
  public:
    // A logical screen with a global table (none when `globalColors` is empty).
    GifBuilder(int width, int height, const std::vector<Rgb>& globalColors) {
        int error = 0;
        gif_ = EGifOpen(&bytes_, &GifBuilder::write, &error);
        check(gif_ != nullptr, "EGifOpen");
        EGifSetGifVersion(gif_, true);
        ColorMapObject* map = makeMap(globalColors);
        check(EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK, "screen");
        GifFreeMapObject(map);
    }
    ~GifBuilder() {
        if (gif_ != nullptr)
            EGifCloseFile(gif_, nullptr);
    }
    GifBuilder(const GifBuilder&) = delete;
    GifBuilder& operator=(const GifBuilder&) = delete;

    // A graphic control block for the next image.
    GifBuilder& control(int disposal, int delayCentiseconds, int transparentIndex = -1) {
        const GifByteType block[4] = {
            GifByteType((disposal & 7) << 2 | (transparentIndex >= 0 ? 1 : 0)),
            GifByteType(delayCentiseconds & 0xFF), GifByteType(delayCentiseconds >> 8),
            GifByteType(transparentIndex >= 0 ? transparentIndex : 0)};
        check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK, "control");
        return *this;
    }

    GifBuilder& netscape(int repeatCount) {
        return application("NETSCAPE2.0",
                           {1, uint8_t(repeatCount & 0xFF), uint8_t(repeatCount >> 8)});
    }

    // An application block: the 11-byte identifier and one data sub-block.
    GifBuilder& application(const std::string& identifier, const std::vector<uint8_t>& data) {
        check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK, "leader");
        check(EGifPutExtensionBlock(gif_, int(identifier.size()), identifier.data()) == GIF_OK,
              "identifier");
        check(EGifPutExtensionBlock(gif_, int(data.size()), data.data()) == GIF_OK, "data");
        check(EGifPutExtensionTrailer(gif_) == GIF_OK, "trailer");
        return *this;
    }

    GifBuilder& comment(const std::string& text) {
        check(EGifPutComment(gif_, text.c_str()) == GIF_OK, "comment");
        return *this;
    }

    GifBuilder& plainText() {
        const GifByteType header[12] = {0, 0, 0, 0, 8, 8, 8, 8, 1, 0};
        check(EGifPutExtensionLeader(gif_, PLAINTEXT_EXT_FUNC_CODE) == GIF_OK, "leader");
        check(EGifPutExtensionBlock(gif_, 12, header) == GIF_OK, "header");
        check(EGifPutExtensionBlock(gif_, 2, "hi") == GIF_OK, "text");
        check(EGifPutExtensionTrailer(gif_) == GIF_OK, "trailer");
        return *this;
    }

    // An image; `indexes` holds its rows top first. An interlaced image is
    // written in the format's pass order, as an encoder must.
    GifBuilder& image(int left, int top, int width, int height, std::vector<uint8_t> indexes,
                      bool interlaced = false, const std::vector<Rgb>& localColors = {}) {
        ColorMapObject* map = makeMap(localColors);
        const bool ok = EGifPutImageDesc(gif_, left, top, width, height, interlaced, map) == GIF_OK;
        GifFreeMapObject(map);
        check(ok, "image descriptor");
        imageDataOffsets_.push_back(bytes_.size());
        const auto putRow = [&](int row) {
            check(EGifPutLine(gif_, indexes.data() + size_t(row) * size_t(width), width) == GIF_OK,
                  "line");
        };
        if (interlaced) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < height; row += step[pass])
                    putRow(row);
        } else {
            for (int row = 0; row < height; ++row)
                putRow(row);
        }
        return *this;
    }

    // An image of one colour index.
    GifBuilder& fill(int left, int top, int width, int height, uint8_t index) {
        return image(left, top, width, height,
                     std::vector<uint8_t>(size_t(width) * size_t(height), index));
    }

    // An image descriptor written by hand with a token data block, for sizes the
    // encoder will not write (0, or past the format's own limits).
    GifBuilder& rawImage(int left, int top, int width, int height) {
        const uint8_t descriptor[] = {',',
                                      uint8_t(left),
                                      uint8_t(left >> 8),
                                      uint8_t(top),
                                      uint8_t(top >> 8),
                                      uint8_t(width),
                                      uint8_t(width >> 8),
                                      uint8_t(height),
                                      uint8_t(height >> 8),
                                      0,
                                      2,
                                      2,
                                      0x44,
                                      0x01,
                                      0};
        bytes_.append(reinterpret_cast<const char*>(descriptor), sizeof descriptor);
        return *this;
    }

    // Closes the file (writing the trailer) and returns its bytes.
    std::string bytes() {
        if (gif_ != nullptr) {
            int error = 0;
            check(EGifCloseFile(gif_, &error) == GIF_OK, "close");
            gif_ = nullptr;
        }
        return bytes_;
    }

    // Where each image's data (the LZW code size byte) starts in the file.
    const std::vector<size_t>& imageDataOffsets() const { return imageDataOffsets_; }

  private:
    static int write(GifFileType* gif, const GifByteType* data, int length) {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(data), length);
        return length;
    }

    static ColorMapObject* makeMap(const std::vector<Rgb>& colors) {
        if (colors.empty())
            return nullptr;
        // giflib wants a power of two entries; pad with black.
        int count = 2;
        while (count < int(colors.size()))
            count *= 2;
        std::vector<GifColorType> table(size_t(count), GifColorType{0, 0, 0});
        for (size_t i = 0; i < colors.size(); ++i)
            table[i] = {colors[i].r, colors[i].g, colors[i].b};
        return GifMakeMapObject(count, table.data());
    }

    static void check(bool ok, const char* what) {
        if (!ok)
            throw std::runtime_error(std::string("GIF builder: ") + what);
    }

    GifFileType* gif_ = nullptr;
    std::string bytes_;
    std::vector<size_t> imageDataOffsets_;
};

} // namespace quendra::test

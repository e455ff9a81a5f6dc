#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// A colour table as the frames use it: 256 pixels of the screen's XRGB format
// ($00RRGGBB); entries past the file's table are black.
using GifPalette = std::array<uint32_t, 256>;

// Limits that keep a hostile file from costing unbounded memory. A frame side
// and the logical size stop at kGifMaxSide; all decoded frames, the composite,
// its mask and the save areas together stay within kGifMaxPictureBytes.
constexpr int kGifMaxSide = 16384;
constexpr int kGifMaxFrames = 256;
constexpr uint64_t kGifMaxPictureBytes = 256ull << 20;

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    bool hasLocalTable = false;
    int disposal = 0; // the graphic control's 3-bit value, 0-7
    int delay = 0;    // milliseconds
    bool transparent = false;
    uint8_t transparentIndex = 0;
    std::string comment;
    GifPalette colors{}; // the frame's own table, or the global one
    // Colour indexes, width x height, top row first, in display order (interlaced
    // rows already put in place).
    std::vector<uint8_t> indexes;
};

struct GifPicture {
    int width = 0, height = 0; // logical size, grown to cover every frame
    bool version89a = false;
    GifPalette globalColors{};
    int globalBitDepth = 0;   // 0 when the file has no global table
    int repeatCount = 1;      // 0 = for ever
    bool transparent = false; // any frame transparent
    std::vector<GifFrame> frames;
};

struct GifDecodeOptions {
    bool firstImageOnly = false;
    // Asked before every block with the percentage of the data read so far;
    // returning false refuses and the decode fails.
    std::function<bool(int percent)> onProgress;
};

// Decodes a whole GIF file held in memory. Fails (nullopt) on data that does not
// start with "GIF", an unreadable header, an image of width or height 0, a
// refused progress report, a file without images, or a picture over the memory
// limits. Data that ends early or breaks off inside an image keeps what was
// decoded up to that point; undecoded pixels of a cut-off image take its
// transparent index when it has one, else index 0.
std::optional<GifPicture> decodeGif(std::string_view bytes, const GifDecodeOptions& options = {});

} // namespace quendra

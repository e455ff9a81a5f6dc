/*
 * Decodes a GIF held in memory into a GifPicture of indexed frames, using giflib. decodeGif feeds
 * giflib from a MemoryInput through readFromMemory and then walks the records. Extension records
 * fill a PendingExtensions, or set the repeat count. Each image record goes to readImage, which
 * takes the pending control and comment, grows the logical size and decodes the rows. Before a
 * frame's indexes are allocated, the running cost of all frames plus the composite is checked
 * against kGifMaxPictureBytes. The Step that readImage returns lets the caller keep partial
 * results (Stop) or reject the file (Fail).
 */
#include "formats/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quendra {

namespace {

constexpr int kGraphicControlLabel = 0xF9;
constexpr int kCommentLabel = 0xFE;
constexpr int kApplicationLabel = 0xFF;

struct MemoryInput {
    std::string_view bytes;
    size_t position = 0;

    // The product goes through uint64_t so that position * 100 cannot overflow on large inputs.
    // Empty data reports 100 so that the division never runs.
    int percentRead() const {
        return bytes.empty() ? 100 : int(uint64_t(position) * 100 / bytes.size());
    }
};

// giflib calls this to read from memory. It copies at most what is left, so near the end it
// returns a short count rather than reading past the data. A negative length copies nothing.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const size_t count =
        std::min(size_t(std::max(length, 0)), input->bytes.size() - input->position);
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Packs each entry as 00RRGGBB: red 0x12, green 0x34, blue 0x56 gives 0x00123456. The count is
// clamped to 256 to fit the array, and entries past it stay 0.
GifPalette paletteOf(const ColorMapObject* map) {
    GifPalette palette{};
    if (map == nullptr)
        return palette;
    const int count = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        palette[i] = (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | uint32_t(c.Blue);
    }
    return palette;
}

// The graphic control and comment met since the last image, waiting for the next.
struct PendingExtensions {
    bool hasControl = false;
    int disposal = 0;
    int delay = 0;
    bool transparent = false;
    uint8_t transparentIndex = 0;
    std::string comment;
};

enum class Step { Continue, Stop, Fail };

// Reads the sub-blocks after the first one to the block terminator.
bool skipSubBlocks(GifFileType* gif, GifByteType* block) {
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// Whatever the label, the remaining sub-blocks are consumed, so the next record type is read from
// the right place. Returns false only when giflib fails.
bool readExtension(GifFileType* gif, GifPicture& picture, PendingExtensions& pending) {
    int label = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &label, &block) == GIF_ERROR)
        return false;
    // block[0] is the sub-block length. The packed byte holds the transparency flag in bit 0 and
    // the disposal in bits 2-4. The delay is stored in hundredths of a second, so bytes 0x0A 0x00
    // give 10 * 10 = 100 ms.
    if (label == kGraphicControlLabel && block != nullptr && block[0] >= 4) {
        pending.hasControl = true;
        pending.disposal = (block[1] >> 2) & 7;
        pending.delay = (block[2] | (block[3] << 8)) * 10;
        pending.transparent = (block[1] & 1) != 0;
        pending.transparentIndex = block[4];
    } else if (label == kCommentLabel) {
        std::string text;
        while (block != nullptr) {
            text.append(reinterpret_cast<const char*>(block + 1), block[0]);
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
        }
        if (!pending.comment.empty())
            pending.comment += "\r\n";
        pending.comment += text;
        return true;
    } else if (label == kApplicationLabel && block != nullptr && block[0] == 11 &&
               std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0) {
        // The loop data is in the second sub-block: id 1, then a little-endian count. Bytes 01 05
        // 00 give repeatCount 5.
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
        if (block != nullptr && block[0] >= 3 && block[1] == 1)
            picture.repeatCount = block[2] | (block[3] << 8);
    }
    return skipSubBlocks(gif, block);
}

uint64_t frameCost(const GifFrame& frame) {
    const uint64_t area = uint64_t(frame.width) * uint64_t(frame.height);
    // Disposal 3 keeps a save area of pixels and mask beside the indexes.
    return frame.disposal == 3 ? area * 6 : area;
}

uint64_t compositeCost(int width, int height) {
    return uint64_t(width) * uint64_t(height) * 5; // XRGB pixels and a mask byte
}

// Fills the frame's rows from the LZW stream; false when the stream breaks off.
bool decodeRows(GifFileType* gif, GifFrame& frame) {
    // Rows are written at row * width, so interlaced rows land in display order. Height 5 is
    // filled in the order 0, 4, 2, 1, 3 across the four passes.
    const auto decodeRow = [&](int row) {
        return DGifGetLine(gif, frame.indexes.data() + size_t(row) * size_t(frame.width),
                           frame.width) == GIF_OK;
    };
    if (!frame.interlaced) {
        for (int row = 0; row < frame.height; ++row) {
            if (!decodeRow(row))
                return false;
        }
        return true;
    }
    static constexpr int kPassStart[] = {0, 4, 2, 1};
    static constexpr int kPassStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = kPassStart[pass]; row < frame.height; row += kPassStep[pass]) {
            if (!decodeRow(row))
                return false;
        }
    }
    return true;
}

// Reads one image into the picture. Stop keeps what was read and ends reading;
// Fail makes the whole load fail.
Step readImage(GifFileType* gif, GifPicture& picture, uint64_t& framesCost,
               PendingExtensions& pending) {
    // A descriptor that cannot be read ends the load but keeps the frames already decoded. A zero
    // side rejects the whole file.
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return Step::Stop;
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0)
        return Step::Fail;
    if (desc.Width > kGifMaxSide || desc.Height > kGifMaxSide)
        return Step::Stop;

    GifFrame frame;
    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    frame.interlaced = desc.Interlace;
    frame.hasLocalTable = desc.ColorMap != nullptr;
    frame.colors = frame.hasLocalTable ? paletteOf(desc.ColorMap) : picture.globalColors;
    if (pending.hasControl) {
        frame.disposal = pending.disposal;
        frame.delay = pending.delay;
        frame.transparent = pending.transparent;
        frame.transparentIndex = pending.transparentIndex;
    }
    // The pending state is cleared once used, so a control or comment applies only to the image
    // right after it.
    frame.comment = std::move(pending.comment);
    pending = {};

    // The logical size grows to cover this frame but stays within kGifMaxSide. Screen 100x100 with
    // a 50x50 frame at (80,0) becomes 130x100.
    const int width = std::min(std::max(picture.width, frame.left + frame.width), kGifMaxSide);
    const int height = std::min(std::max(picture.height, frame.top + frame.height), kGifMaxSide);
    // The cost includes this frame and is checked before its indexes are allocated. The picture's
    // size is only updated once the check passes.
    framesCost += frameCost(frame);
    if (framesCost + compositeCost(width, height) > kGifMaxPictureBytes)
        return Step::Fail;
    picture.width = width;
    picture.height = height;

    // Rows that a truncated stream never reaches keep this fill value.
    frame.indexes.assign(size_t(frame.width) * size_t(frame.height),
                         frame.transparent ? frame.transparentIndex : 0);
    const bool complete = decodeRows(gif, frame);
    picture.transparent = picture.transparent || frame.transparent;
    picture.frames.push_back(std::move(frame));
    // A cut-off image is still kept, but reading stops there.
    return complete ? Step::Continue : Step::Stop;
}

} // namespace

std::optional<GifPicture> decodeGif(std::string_view bytes, const GifDecodeOptions& options) {
    if (bytes.size() < 3 || bytes.substr(0, 3) != "GIF")
        return std::nullopt;

    MemoryInput input{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&input, readFromMemory, &error));
    if (!gif)
        return std::nullopt;

    GifPicture picture;
    // Byte 4 is the '9' of a "GIF89a" header.
    picture.version89a = bytes.size() > 4 && bytes[4] == '9';
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    if (picture.width > kGifMaxSide || picture.height > kGifMaxSide)
        return std::nullopt;
    if (gif->SColorMap != nullptr) {
        picture.globalColors = paletteOf(gif->SColorMap);
        picture.globalBitDepth = gif->SColorMap->BitsPerPixel;
    }

    // This checks the logical screen alone before any frame is read, so an oversized screen fails
    // early.
    if (compositeCost(picture.width, picture.height) > kGifMaxPictureBytes)
        return std::nullopt;
    uint64_t framesCost = 0;
    PendingExtensions pending;
    for (;;) {
        // Progress is asked before every record, extensions included. A refusal discards
        // everything read so far.
        if (options.onProgress && !options.onProgress(input.percentRead()))
            return std::nullopt;
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        // A record-type error ends reading like a terminator, keeping the frames already decoded.
        // An extension error or an unknown record does the same below.
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE)
            break;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readExtension(gif.get(), picture, pending))
                break;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            break;
        // Images past kGifMaxFrames are ignored, not treated as an error.
        if (picture.frames.size() == size_t(kGifMaxFrames))
            break;
        const Step step = readImage(gif.get(), picture, framesCost, pending);
        if (step == Step::Fail)
            return std::nullopt;
        if (step == Step::Stop || options.firstImageOnly)
            break;
    }
    if (picture.frames.empty())
        return std::nullopt;
    return picture;
}

} // namespace quendra

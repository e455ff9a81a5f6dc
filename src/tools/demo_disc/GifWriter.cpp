#include "tools/demo_disc/GifWriter.h"

#include <gif_lib.h>

#include <memory>
#include <stdexcept>

namespace quendra::demodisc {

namespace {

int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return length;
}

void check(int result, GifFileType* gif) {
    if (result != GIF_OK)
        throw std::runtime_error(std::string("GIF encoding failed: ") + GifErrorString(gif->Error));
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, MapDeleter> paletteMap() {
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, nullptr));
    const auto& palette = discPalette();
    for (int i = 0; i < 256; ++i)
        map->Colors[i] = {static_cast<GifByteType>(qRed(palette[i])),
                          static_cast<GifByteType>(qGreen(palette[i])),
                          static_cast<GifByteType>(qBlue(palette[i]))};
    return map;
}

void putLoopBlock(GifFileType* gif, int loopCount) {
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    const GifByteType loop[3] = {1, static_cast<GifByteType>(loopCount & 0xFF),
                                 static_cast<GifByteType>((loopCount >> 8) & 0xFF)};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif);
    check(EGifPutExtensionBlock(gif, 11, kNetscape), gif);
    check(EGifPutExtensionBlock(gif, 3, loop), gif);
    check(EGifPutExtensionTrailer(gif), gif);
}

void putFrame(GifFileType* gif, const GifFrame& frame) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = frame.disposal;
    gcb.UserInputFlag = false;
    gcb.DelayTime = frame.delayCs;
    gcb.TransparentColor = frame.transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&gcb, extension);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), gif);
    const IndexedImage& image = frame.image;
    check(EGifPutImageDesc(gif, frame.left, frame.top, image.width, image.height, false, nullptr),
          gif);
    std::vector<GifPixelType> row(static_cast<size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            row[size_t(x)] = image.at(x, y);
        check(EGifPutLine(gif, row.data(), image.width), gif);
    }
}

} // namespace

std::string encodeGif(const GifAnimation& animation) {
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    if (gif == nullptr)
        throw std::runtime_error(std::string("GIF encoding failed: ") + GifErrorString(error));
    try {
        EGifSetGifVersion(gif, true);
        auto map = paletteMap();
        check(EGifPutScreenDesc(gif, animation.width, animation.height, 8,
                                animation.backgroundIndex, map.get()),
              gif);
        if (animation.loopCount)
            putLoopBlock(gif, *animation.loopCount);
        for (const GifFrame& frame : animation.frames)
            putFrame(gif, frame);
    } catch (...) {
        EGifCloseFile(gif, &error);
        throw;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error(std::string("GIF encoding failed: ") + GifErrorString(error));
    return bytes;
}

} // namespace quendra::demodisc

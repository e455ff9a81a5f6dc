// Feeds arbitrary bytes to the GIF decoder, then plays every decoded frame of
// pictures up to a million pixels through composing and disposal twice over,
// as a looping animation does.
#include "formats/Gif.h"
#include "gif/GifComposite.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quendra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GifDecodeOptions options;
    int lastPercent = 0;
    options.onProgress = [&](int percent) {
        // Progress only grows and stays within 0-100.
        if (percent < lastPercent || percent > 100)
            std::abort();
        lastPercent = percent;
        return true;
    };
    auto picture = decodeGif(bytes, options);
    if (!picture)
        return 0;
    if (picture->frames.empty() || picture->frames.size() > size_t(kGifMaxFrames) ||
        picture->width > kGifMaxSide || picture->height > kGifMaxSide)
        std::abort();
    for (const GifFrame& frame : picture->frames) {
        if (frame.indexes.size() != size_t(frame.width) * size_t(frame.height))
            std::abort();
    }

    // Composing works the same at any size; big pictures only slow the search.
    if (int64_t(picture->width) * picture->height > (int64_t(1) << 20))
        return 0;
    GifComposite composite(*picture);
    const int frames = int(picture->frames.size());
    composite.compose(0);
    // Two passes, as a looping banner plays them: each starts on the cleared picture.
    for (int step = 1; step < 2 * frames; ++step) {
        if (step % frames == 0)
            composite.clear();
        else
            composite.dispose(step % frames - 1);
        composite.compose(step % frames);
    }
    return 0;
}

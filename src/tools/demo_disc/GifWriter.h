#pragma once

#include "tools/demo_disc/Palette.h"

#include <optional>
#include <string>
#include <vector>

namespace quendra::demodisc {

// One image of an animated GIF, placed at (left, top) of the logical screen.
struct GifFrame {
    IndexedImage image;
    int left = 0;
    int top = 0;
    int delayCs = 10;         // hundredths of a second
    int disposal = 1;         // 0 none, 1 leave, 2 restore background, 3 restore previous
    bool transparent = false; // kTransparentIndex is see-through
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    int backgroundIndex = 0;
    std::optional<int> loopCount; // a NETSCAPE2.0 block when set; 0 repeats forever
    std::vector<GifFrame> frames; // all with the disc palette as the global colour table
};

// The GIF89a file image, encoded with giflib. Throws std::runtime_error with
// giflib's message if encoding fails.
std::string encodeGif(const GifAnimation& animation);

} // namespace quendra::demodisc

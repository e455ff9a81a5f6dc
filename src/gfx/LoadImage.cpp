/*
 * Fills a draw surface with a picture's pixels, sizing the surface to the picture first.
 */
#include "gfx/LoadImage.h"

#include "formats/Picture.h"
#include "gfx/Surface.h"

#include <algorithm>

namespace quendra {

void LoadImage(TDrawSurface& surface, const Picture& picture) {
    surface.setSize(picture.width(), picture.height());
    if (surface.empty()) {
        return;
    }
    const std::vector<Pixel>& pixels = picture.pixels();
    // The copy stops at the smaller of the pixel vector and the surface area, so a short vector
    // leaves the rest of the surface as recreated.
    size_t count = std::min(pixels.size(), size_t(surface.width()) * size_t(surface.height()));
    std::copy_n(pixels.begin(), count, surface.pixels());
}

} // namespace quendra

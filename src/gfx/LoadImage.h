#pragma once

namespace quendra {

class Picture;
class TDrawSurface;

// Resizes the surface to the picture (its storage is recreated, so the
// transparent key becomes pixel value 0) and copies the picture's pixels in.
// An empty picture leaves an empty surface.
void LoadImage(TDrawSurface& surface, const Picture& picture);

} // namespace quendra

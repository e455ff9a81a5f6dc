#pragma once

#include "formats/Picture.h"
#include "tools/demo_disc/Catalog.h"

#include <QImage>

#include <string>
#include <vector>

namespace quendra::demodisc {

// How a picture is stored in an image-list file.
enum class Encoding { Bitmap24, Bitmap8, Bitmap8Rle, Dib8 };

Picture encodePicture(const QImage& image, Encoding encoding);

struct ImageListFile {
    std::string path; // relative to the disc root, with "/"
    std::vector<PictureItemData> items;
};

// The five image lists of engine/images: panels, slider (one large panel per
// title and two spares: the program needs one picture per slot and the
// editor one more), slider2 (the thumbnails, likewise), top_panels, banners.
std::vector<ImageListFile> imageLists(const Catalog& catalog);

} // namespace quendra::demodisc

#pragma once

#include "formats/Picture.h"

#include <QString>

#include <string>

namespace quendra {

// The picture loader behind the editor's picture-open dialog: any image file
// Qt reads, as a 24-bit "TBitmap" that an image-list file can hold.
// "Cannot open file %s" when the file is missing or not a picture.
Picture loadPictureFile(const std::string& file);

// The dialog's filter: every image format Qt reads.
QString pictureFileFilter();

} // namespace quendra

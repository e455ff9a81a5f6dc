#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quendra {

// How an image of one kind is read.
enum class ImageReader {
    // 2048-byte ISO 9660 sectors, else raw CD sectors without a sheet.
    IsoOrRawSectors,
    // Raw CD sectors, through the cue sheet of the same name beside them
    // when there is one.
    RawSectorsOrCueBeside,
    CueSheet,
    TocSheet,
    Nrg,
    // A sheet that holds no sectors and stands for the image of the same
    // name beside it.
    CloneCdControl,
    AlcoholDescriptor,
    // MAME's compressed hunks of a CD's frames.
    Chd,
};

// One kind of disc image, known by its file name's extension.
struct ImageKind {
    // Lower case, with its dot.
    std::string_view extension;
    ImageReader reader;
    // What such a file is, for the help text and the README.
    std::string_view what;
};

// Every kind of image Quendra opens. A file of another extension is read as
// ImageReader::IsoOrRawSectors.
std::span<const ImageKind> imageKinds();

// How the image `file` is read, by its extension in any letter case.
ImageReader imageReaderFor(const std::filesystem::path& file);

// The extensions of every kind, for a sentence: ".iso, .img, … and .mds".
std::string imageExtensionsText();

// The kinds as the README's table: a header row and one row per kind.
std::string imageKindsMarkdown();

} // namespace quendra

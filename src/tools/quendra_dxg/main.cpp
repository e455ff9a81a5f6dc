// quendra-dxg: lists, extracts and packs image-list (.dxg) files.
#include "DxgCommands.h"
#include "Manifest.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "discimage/OpenDisc.h"

#include <cstring>
#include <iostream>
#include <string_view>

using namespace quendra;
using namespace quendra::dxgtool;

namespace {

constexpr const char* kUsage = R"(usage: quendra-dxg COMMAND ARGUMENTS
  list FILE             one line per item of an image-list file
  list IMAGE FILE       the same for a file inside a disc image (.iso, .cue ...)
  extract FILE DIR      each item's picture as a PNG file, and a manifest
  extract IMAGE FILE DIR  the same for a file inside a disc image
  pack MANIFEST OUT     an image-list file from PNG/BMP files and a manifest
quendra-dxg COMMAND --help tells more about each command.
)";

constexpr const char* kListHelp = R"(usage: quendra-dxg list FILE
       quendra-dxg list IMAGE FILE
Prints one line per item of the image-list file, fields separated by tabs:
  index, name, picture (class, width x height, bits per pixel, RLE when run-length
  encoded; "empty" for none), "pattern WxH", "skip WxH", flags (transparent or
  opaque, ",system" for system memory), transparent colour.
With IMAGE, FILE is a path inside the disc image or disc folder IMAGE, in any
letter case, with "/" or "\" ("engine/images/panels.dxg").
)";

constexpr const char* kExtractHelp = R"(usage: quendra-dxg extract FILE DIR
       quendra-dxg extract IMAGE FILE DIR
Writes each item's picture into DIR (created if missing) as "<index>-<name>.png"
("<index>.png" for an unnamed item; "/", "\" and control characters in a name
become "_"), and DIR/manifest.txt, which "quendra-dxg pack" turns back into the
same list: same names, flags, sizes, colours and pixels. With IMAGE, FILE is a
path inside the disc image or disc folder IMAGE, as for list.
)";

constexpr const char* kPackHelp = R"(usage: quendra-dxg pack MANIFEST OUT
Builds the image-list file OUT from the manifest, one item per line in list
order. A line is key=value words; "#" starts a comment; a value with blanks
goes in double quotes (\" and \\ inside them). Keys, all optional:
  name=PANEL_DEM         the item's name (byte for byte); default none
  file=dem.png           its picture: PNG or BMP, relative to the manifest's
                         folder; no file gives an item without a picture
  transparent=1          0 or 1; default 1
  color=clFuchsia        transparent colour: clBlack ... clWhite, system colour
                         names, clNone, decimal, $00FF00FF or 0x00FF00FF
                         ($00BBGGRR); default clBlack
  pattern=0x0            pattern width x height; 0 = the picture's; default 0x0
  skip=0x0               gap between patterns; default 0x0
  system=0               system-memory flag, 0 or 1; default 0
  format=bmp24           how the picture is stored: bmp24 (24-bit TBitmap),
                         bmp8 (8-bit TBitmap), dib8 (8-bit TDIB), rle8
                         (run-length 8-bit TDIB); the 8-bit forms take pictures
                         of at most 256 colours; default bmp24
Example:
  name=PANEL_DEM file=dem.png transparent=1 color=clFuchsia format=bmp8
)";

bool wantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return true;
        }
    }
    return false;
}

int usageError(const char* help) {
    std::cerr << help;
    return 1;
}

int run(int argc, char** argv) {
    std::string_view command = argc > 1 ? argv[1] : "";
    const char* help = command == "list"      ? kListHelp
                       : command == "extract" ? kExtractHelp
                       : command == "pack"    ? kPackHelp
                                              : kUsage;
    if (wantsHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    if (command == "list" && argc == 3) {
        std::cout << listText(readListFile(argv[2]));
        return 0;
    }
    if (command == "list" && argc == 4) {
        std::cout << listText(readListFile(*openDisc(argv[2]), argv[3]));
        return 0;
    }
    if (command == "extract" && argc == 4) {
        std::cout << extractItems(readListFile(argv[2]), argv[3]);
        return 0;
    }
    if (command == "extract" && argc == 5) {
        std::cout << extractItems(readListFile(*openDisc(argv[2]), argv[3]), argv[4]);
        return 0;
    }
    if (command == "pack" && argc == 4) {
        std::filesystem::path manifest = argv[2];
        std::vector<PictureItemData> items = packItems(
            parseManifest(readFileBytes(manifest, manifest.string())), manifest.parent_path());
        std::filesystem::path out = argv[3];
        writeFileSafely(out, writePictureCollection(items), out.string());
        std::cout << items.size() << " items written to " << out.string() << "\n";
        return 0;
    }
    return usageError(help);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const Error& e) {
        std::cerr << e.message() << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
    return 1;
}

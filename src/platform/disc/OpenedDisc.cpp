/*
 * Turns a location the user named into an opened disc, or into an Error that names that location
 * as typed. It first checks that the path exists, then opens it through `openDisc` by its absolute
 * path, then asks `notADiscMessage` whether the disc data file is there. Before rethrowing, each
 * message has the absolute path or the disc's description at its start replaced by the location as
 * given.
 */
#include "platform/disc/OpenedDisc.h"

#include "common/Error.h"
#include "discimage/OpenDisc.h"
#include "form/DiscFolder.h"

namespace fs = std::filesystem;

namespace quendra {

std::unique_ptr<DiscFileAccess> openDiscToStart(const fs::path& location) {
    std::error_code ec;
    if (!fs::exists(location, ec))
        throw Error(location.string() + " is not a disc: no such file or folder");
    // An image is opened by its absolute path: its current directory text
    // stands for a mount point.
    const fs::path absolute = fs::absolute(location, ec);
    std::unique_ptr<DiscFileAccess> disc;
    try {
        // When `fs::absolute` fails, `ec` is set and the path as given is opened instead.
        disc = openDisc(ec ? location : absolute);
    } catch (const Error& e) {
        std::string message = e.message();
        // Working from /work, "disc.iso" is opened as "/work/disc.iso". A message "/work/disc.iso
        // is not a disc image: ..." then becomes "disc.iso is not a disc image: ...". A message
        // with another start is passed on unchanged.
        if (message.starts_with(absolute.string()))
            message.replace(0, absolute.string().size(), location.string());
        throw Error(message);
    }
    if (auto refused = notADiscMessage(*disc)) {
        std::string message = *refused;
        if (message.starts_with(disc->description()))
            message.replace(0, disc->description().size(), location.string());
        throw Error(message);
    }
    return disc;
}

} // namespace quendra

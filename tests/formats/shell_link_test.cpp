/*
 * Checks readShellLink against real shortcut files and against copies altered at known offsets.
 * Intact files must yield their target, arguments, working folder, description and icon location.
 * A copy whose link information has been removed must take its target from the item ID list.
 * Truncated or damaged copies must throw an Error whose message holds kShellLinkInvalid or a
 * specific reason. The helpers load a file, capture an error message, write little-endian words,
 * and find the link information that follows the item ID list.
 */
#include "common/DiscFiles.h"
#include "common/Error.h"
#include "formats/ShellLink.h"

#include <gtest/gtest.h>

#include <string>

using namespace quendra;

namespace {

// Shortcuts Pebble Panic's NSIS installer made when run under Wine.
std::string shortcut(const std::string& name) {
    return readFileBytes(std::string(QUENDRA_TESTDATA) + "/lnk/" + name, name);
}

// Returns the message of the Error that readShellLink throws, or "no error" if parsing succeeds,
// so tests can search the text for a reason. Any other exception type is not caught here and
// escapes to the test framework.
std::string errorOf(const std::string& bytes) {
    try {
        readShellLink(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

// Writes v little-endian at offset at, so 0x12345678 becomes the bytes 78 56 34 12. There is no
// bounds check, so at + 3 must lie inside bytes.
void putU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(v >> (8 * i));
}

// The link flags word sits at 0x14, and the item ID list follows the 0x4c-byte header, the size
// the "header size" case below breaks by writing 0x4d.
constexpr size_t kFlagsAt = 0x14;
constexpr size_t kIdListAt = 0x4c;

size_t linkInfoAt(const std::string& bytes) {
    // The item ID list opens with a 16-bit little-endian size that does not count itself, so link
    // information begins at 0x4c + 2 + size. A list size of 0x120 puts it at 0x16e.
    return kIdListAt + 2 + (uint8_t(bytes[kIdListAt]) | (uint8_t(bytes[kIdListAt + 1]) << 8));
}

} // namespace

TEST(ShellLink, ReadsWhatARealInstallerWrote) {
    const std::string folder = "C:\\Program Files (x86)\\Pebble Panic";
    struct Case {
        const char* file;
        std::string target, arguments, workingFolder, description, iconLocation;
    } cases[] = {
        {"start-menu-program.lnk", folder + "\\Pebble.exe", "", folder, "Roll the pebbles home",
         folder + "\\Pebble.exe"},
        {"desktop-with-arguments.lnk", folder + "\\Pebble.exe", "-windowed -level 2", folder, "",
         folder + "\\Pebble.exe"},
        {"readme-document.lnk", folder + "\\Readme.txt", "", folder, "", ""},
        {"uninstaller.lnk", folder + "\\Uninstall.exe", "", folder, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ShellLink link = readShellLink(shortcut(c.file));
        EXPECT_EQ(link.targetPath, c.target);
        EXPECT_EQ(link.arguments, c.arguments);
        EXPECT_EQ(link.workingFolder, c.workingFolder);
        EXPECT_EQ(link.description, c.description);
        EXPECT_EQ(link.iconLocation, c.iconLocation);
        EXPECT_EQ(link.relativePath, "");
    }
}

TEST(ShellLink, FallsBackToTheItemIdListWithoutLinkInformation) {
    std::string bytes = shortcut("desktop-with-arguments.lnk");
    const size_t info = linkInfoAt(bytes);
    // Only the low 16 bits of the 32-bit size field are read, which is enough while the block is
    // under 64 KiB.
    const uint32_t infoSize = uint8_t(bytes[info]) | (uint8_t(bytes[info + 1]) << 8);
    bytes.erase(info, infoSize);
    // Clearing flag bit 0x02 tells the reader no link information is present, so the bytes erased
    // above are not expected and the target must come from the item ID list alone.
    bytes[kFlagsAt] = char(uint8_t(bytes[kFlagsAt]) & ~0x02);
    const ShellLink link = readShellLink(bytes);
    EXPECT_EQ(link.targetPath, "C:\\Program Files (x86)\\Pebble Panic\\Pebble.exe");
    EXPECT_EQ(link.arguments, "-windowed -level 2");
}

TEST(ShellLink, EveryCutShortCopyIsRefused) {
    const std::string bytes = shortcut("desktop-with-arguments.lnk");
    // The string data ends the shortcut's content: whatever follows it is
    // extra data this reader passes over, so only cuts before that must fail.
    const size_t needed = bytes.size() - 4;
    // Every prefix shorter than needed, down to the empty string, must be refused with a message
    // containing kShellLinkInvalid.
    for (size_t size = 0; size < needed; ++size)
        EXPECT_NE(errorOf(bytes.substr(0, size)).find(kShellLinkInvalid), std::string::npos)
            << "cut to " << size;
}

TEST(ShellLink, DamagedCopiesAreRefusedWithTheirReason) {
    const std::string good = shortcut("start-menu-program.lnk");
    const size_t info = linkInfoAt(good);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* reason;
    } cases[] = {
        {"header size", 0, 0x4d, "not a shell link header"},
        {"class", 4, 0x12345678, "not a shell link class"},
        {"link information size", info, 4, "shorter than its header"},
        {"link information size", info, 0x7fffffff, "cut short"},
        {"header size in the link information", info + 4, 0x7000, "header runs past its size"},
        {"local base path offset", info + 0x10, 0x7000, "local base path lies outside"},
        {"item ID list size", kIdListAt, 0x0014ffff, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        // Each case overwrites one 32-bit field in a fresh copy. A link information size of 4 is
        // smaller than its own header, 0x7fffffff runs past the file, and offsets of 0x7000 point
        // beyond the block.
        putU32(bytes, c.at, c.value);
        const std::string error = errorOf(bytes);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string unterminated = good;
    const uint32_t infoSize = uint8_t(good[info]) | (uint8_t(good[info + 1]) << 8);
    // Overwrites every byte from 0x1c into the link information up to its end with 'A', so no
    // string stored there has a NUL terminator inside the block.
    for (size_t i = info + 0x1c; i < info + infoSize; ++i)
        unterminated[i] = 'A';
    EXPECT_NE(errorOf(unterminated).find("has no end"), std::string::npos);
}

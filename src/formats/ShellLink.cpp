#include "formats/ShellLink.h"

#include "common/Error.h"
#include "common/Text.h"
#include "formats/ByteStream.h"

#include <algorithm>
#include <array>

namespace quendra {

namespace {

constexpr uint32_t kHeaderSize = 0x4c;
// The shell link class identifier, as its bytes lie in the file.
constexpr std::array<uint8_t, 16> kLinkClass = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum LinkFlags : uint32_t {
    HasTargetIdList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};

enum LinkInfoFlags : uint32_t {
    VolumeIdAndLocalBasePath = 0x1,
};

// The link information's header with the Unicode offsets has this size or more.
constexpr uint32_t kLinkInfoUnicodeHeader = 0x24;

[[noreturn]] void invalid(const std::string& why) {
    throw Error(std::string(kShellLinkInvalid) + ": " + why);
}

std::string utf8FromUtf16(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = char32_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (unit >= 0xd800 && unit < 0xdc00 && i + 3 < bytes.size()) {
            const char32_t low = char32_t(uint8_t(bytes[i + 2]) | (uint8_t(bytes[i + 3]) << 8));
            if (low >= 0xdc00 && low < 0xe000) {
                unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                i += 2;
            }
        }
        appendUtf8(out, unit >= 0xd800 && unit < 0xe000 ? U'\ufffd' : unit);
    }
    return out;
}

// A NUL-terminated string at an offset inside a block: 8-bit text, or UTF-16
// (two-byte units up to a zero unit).
std::string terminatedText(std::string_view block, uint32_t offset, bool wide, const char* what) {
    if (offset >= block.size())
        invalid(std::string(what) + " lies outside its block");
    std::string_view rest = block.substr(offset);
    if (!wide) {
        const size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            invalid(std::string(what) + " has no end");
        return utf8From1252(rest.substr(0, end));
    }
    for (size_t i = 0; i + 1 < rest.size(); i += 2)
        if (rest[i] == 0 && rest[i + 1] == 0)
            return utf8FromUtf16(rest.substr(0, i));
    invalid(std::string(what) + " has no end");
}

// The path the target's item IDs spell: a drive item ("C:\") and then one
// file system item per folder and the file, each by its primary name.
std::string idListPath(std::string_view list) {
    ByteReader r(list);
    std::string path;
    while (true) {
        const uint16_t size = r.u16();
        if (size == 0)
            break;
        if (size < 3)
            invalid("an item ID is shorter than its header");
        const std::string_view item = r.bytes(size - 2u);
        const uint8_t type = uint8_t(item[0]) & 0x70;
        if (type == 0x20) { // a drive: its name follows the type byte
            path = terminatedText(item, 1, false, "a drive item's name");
        } else if (type == 0x30 && !path.empty()) {
            // type, a byte, file size, date and time, attributes, then the name
            constexpr uint32_t kNameOffset = 12;
            if (path.back() != '\\')
                path += '\\';
            path += terminatedText(item, kNameOffset, false, "a file item's name");
        }
    }
    if (!r.atEnd())
        invalid("the item ID list runs past its size");
    return path;
}

std::string linkInfoPath(std::string_view info) {
    ByteReader r(info);
    r.skip(4); // its size, already taken
    const uint32_t headerSize = r.u32();
    const uint32_t flags = r.u32();
    r.skip(4); // volume ID offset
    const uint32_t basePathOffset = r.u32();
    r.skip(4); // network link offset
    const uint32_t suffixOffset = r.u32();
    if (headerSize > info.size())
        invalid("the link information's header runs past its size");
    if (!(flags & VolumeIdAndLocalBasePath))
        return {};
    std::string base;
    std::string suffix;
    if (headerSize >= kLinkInfoUnicodeHeader) {
        const uint32_t wideBase = r.u32();
        const uint32_t wideSuffix = r.u32();
        base = terminatedText(info, wideBase, true, "the local base path");
        suffix = wideSuffix ? terminatedText(info, wideSuffix, true, "the common path suffix")
                            : std::string();
    } else {
        base = terminatedText(info, basePathOffset, false, "the local base path");
        suffix = suffixOffset ? terminatedText(info, suffixOffset, false, "the common path suffix")
                              : std::string();
    }
    if (!suffix.empty() && !base.empty() && base.back() != '\\')
        base += '\\';
    return base + suffix;
}

// A counted string. Some writers count a terminating NUL too: the text ends
// at its first NUL, as the shell reads it.
std::string countedText(ByteReader& r, bool wide) {
    const uint16_t count = r.u16();
    std::string text =
        wide ? utf8FromUtf16(r.bytes(uint64_t(count) * 2)) : utf8From1252(r.bytes(count));
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

} // namespace

ShellLink readShellLink(std::string_view bytes) {
    ShellLink link;
    try {
        ByteReader r(bytes);
        if (r.u32() != kHeaderSize)
            invalid("not a shell link header");
        const std::string_view linkClass = r.bytes(kLinkClass.size());
        for (size_t i = 0; i < kLinkClass.size(); ++i)
            if (uint8_t(linkClass[i]) != kLinkClass[i])
                invalid("not a shell link class");
        const uint32_t flags = r.u32();
        r.skip(4 + 3 * 8 + 4); // attributes, three times, the target's size
        link.iconIndex = r.i32();
        r.skip(4 + 2 + 2 + 4 + 4); // show command, hot key, reserved
        if (flags & HasTargetIdList) {
            const uint16_t size = r.u16();
            link.targetPath = idListPath(r.bytes(size));
        }
        if (flags & HasLinkInfo) {
            const uint32_t size = r.u32();
            if (size < 0x1c)
                invalid("the link information is shorter than its header");
            const size_t start = r.position() - 4;
            r.skip(size - 4u);
            const std::string_view info = bytes.substr(start, size);
            if (const std::string path = linkInfoPath(info); !path.empty())
                link.targetPath = path;
        }
        const bool wide = flags & IsUnicode;
        if (flags & HasName)
            link.description = countedText(r, wide);
        if (flags & HasRelativePath)
            link.relativePath = countedText(r, wide);
        if (flags & HasWorkingDir)
            link.workingFolder = countedText(r, wide);
        if (flags & HasArguments)
            link.arguments = countedText(r, wide);
        if (flags & HasIconLocation)
            link.iconLocation = countedText(r, wide);
    } catch (const Error& e) {
        if (std::string_view(e.what()) == kStreamReadError)
            invalid("cut short");
        throw;
    }
    return link;
}

} // namespace quendra

#include "launch/ProgramKind.h"

#include "common/Text.h"

#include <cstdint>
#include <optional>

namespace quendra {

namespace {

uint32_t littleEndian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

std::string extensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return {};
    return asciiLower(name.substr(dot));
}

std::optional<ProgramKind> executableKind(std::string_view head) {
    if (head.size() < 2 || !(head.starts_with("MZ") || head.starts_with("ZM")))
        return std::nullopt;
    if (head.size() < 0x40)
        return ProgramKind::Dos;
    const uint32_t offset = littleEndian(head, 0x3c, 4);
    if (offset < 0x40 || offset >= head.size() || head.size() - offset < 2)
        return ProgramKind::Dos;
    const std::string_view next = head.substr(offset);
    if (next.starts_with(std::string_view("PE\0\0", 4)) && next.size() >= 6) {
        const uint32_t machine = littleEndian(next, 4, 2);
        if (machine == 0x8664)
            return ProgramKind::Windows64;
        if (machine == 0x014c)
            return ProgramKind::Windows32;
        return ProgramKind::Unsupported;
    }
    if (next.starts_with("NE"))
        return ProgramKind::Windows16;
    return ProgramKind::Dos;
}

} // namespace

ProgramKind programKind(std::string_view head, std::string_view name, bool executable) {
    if (executable && (head.starts_with("#!") || head.starts_with("\x7f"
                                                                  "ELF")))
        return ProgramKind::Native;
    const std::string extension = extensionOf(name);
    if (extension == ".bat")
        return ProgramKind::DosBatch;
    if (extension == ".msi")
        return ProgramKind::WindowsInstaller;
    if (extension == ".pif" || extension == ".lnk")
        return ProgramKind::Unsupported;
    if (const auto kind = executableKind(head))
        return *kind;
    if (extension == ".com")
        return ProgramKind::Dos;
    return ProgramKind::Document;
}

std::string describeKind(ProgramKind kind) {
    switch (kind) {
    case ProgramKind::Native:
        return "a program of this machine";
    case ProgramKind::Windows64:
        return "a 64-bit Windows program";
    case ProgramKind::Windows32:
        return "a 32-bit Windows program";
    case ProgramKind::Windows16:
        return "a 16-bit Windows program";
    case ProgramKind::Dos:
        return "a DOS program";
    case ProgramKind::DosBatch:
        return "a DOS batch file";
    case ProgramKind::WindowsInstaller:
        return "a Windows installer";
    case ProgramKind::Unsupported:
        return "a Windows shortcut or a program for another processor, which Quendra cannot start";
    case ProgramKind::Document:
        return "a document";
    }
    return "a file";
}

} // namespace quendra

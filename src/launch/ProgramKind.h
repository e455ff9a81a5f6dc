#pragma once

#include <string>
#include <string_view>

namespace quendra {

// What a file of the disc is to the shell, told by its first bytes and, where
// the bytes say nothing, its name.
enum class ProgramKind {
    Native,           // ELF, or "#!", with an execute bit
    Windows64,        // PE, machine 0x8664
    Windows32,        // PE, machine 0x014C
    Windows16,        // NE
    Dos,              // MZ without a new header, LE/LX, or a .com without MZ
    DosBatch,         // .bat
    WindowsInstaller, // .msi
    Unsupported,      // .pif, .lnk
    Document,         // everything else: the desktop opens it
};

// `head` is the file's first bytes (64 KiB are plenty), `name` its name,
// `executable` whether it has an execute bit.
ProgramKind programKind(std::string_view head, std::string_view name, bool executable);

// How a person would say what the file is ("a 32-bit Windows program").
std::string describeKind(ProgramKind kind);

} // namespace quendra

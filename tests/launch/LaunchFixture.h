#pragma once

#include "common/DiscFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quendra::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "quendra-launch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& path() const { return path_; }

    void write(const std::string& relative, const std::string& bytes,
               bool executable = false) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        fs::permissions(file, executable ? fs::perms(0755) : fs::perms(0644),
                        fs::perm_options::replace);
    }

  private:
    fs::path path_;
};

// A path in single quotes for the shell.
inline std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// One of the demo disc's programs as the build made it.
inline std::string builtProgram(const std::string& file) {
    return readFileBytes(fs::path(QUENDRA_DEMO_PROGRAMS_DIR) / file, file);
}

inline void putLittleEndian(std::string& bytes, size_t at, uint32_t value, int size) {
    if (bytes.size() < at + size)
        bytes.resize(at + size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An MZ header of 0x40 bytes whose new header offset (at 0x3C) is `newHeader`,
// and, when `signature` is given, that signature written there.
inline std::string mzFile(uint32_t newHeader, const std::string& signature = {},
                          const char* magic = "MZ") {
    std::string bytes(0x40, '\0');
    bytes[0] = magic[0];
    bytes[1] = magic[1];
    putLittleEndian(bytes, 0x3C, newHeader, 4);
    if (!signature.empty()) {
        if (bytes.size() < newHeader)
            bytes.resize(newHeader, '\0');
        bytes.replace(newHeader, signature.size(), signature);
    }
    return bytes;
}

// A PE file's start: signature, COFF header with its machine and flags.
inline std::string peFile(uint16_t machine, uint16_t flags = 0x0102, uint32_t newHeader = 0x80) {
    std::string bytes = mzFile(newHeader, std::string("PE\0\0", 4));
    putLittleEndian(bytes, newHeader + 4, machine, 2);
    putLittleEndian(bytes, newHeader + 22, flags, 2);
    bytes.resize(newHeader + 0xF8, '\0');
    return bytes;
}

} // namespace quendra::test

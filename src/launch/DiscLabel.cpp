#include "launch/DiscLabel.h"

#include "common/DiscFiles.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace quendra {

namespace {

std::string hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeLine(const fs::path& file, const std::string& line) {
    if (fileText(file) != line + "\n")
        writeFileSafely(file, line + "\n", file.filename().string());
}

} // namespace

std::string serialOfVolumeDescriptor(std::string_view descriptor) {
    if (descriptor.size() != 2048)
        return {};
    std::array<uint8_t, 4> sums{};
    for (size_t i = 0; i < descriptor.size(); ++i)
        sums[i % 4] = uint8_t(sums[i % 4] + uint8_t(descriptor[i]));
    return hex8(uint32_t(sums[3]) << 24 | uint32_t(sums[2]) << 16 | uint32_t(sums[1]) << 8 |
                sums[0]);
}

std::string serialOfLabel(std::string_view label) {
    uint32_t hash = 2166136261u;
    for (const char c : label) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return hex8(hash);
}

std::string folderLabel(const fs::path& folder) {
    const std::string name = folder.lexically_normal().parent_path().filename().string();
    const std::string own = folder.filename().string();
    if (!own.empty())
        return own;
    return name.empty() ? "CDROM" : name;
}

void writeDiscLabel(const fs::path& folder, const DiscLabel& label) {
    writeLine(folder / ".windows-label", label.label);
    writeLine(folder / ".windows-serial", label.serial);
}

} // namespace quendra

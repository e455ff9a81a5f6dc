#include "launch/DiscLabel.h"

#include "common/DiscFiles.h"
#include "launch/WineSetup.h"

#include <array>
#include <cstdio>

namespace fs = std::filesystem;

namespace quendra {

namespace {

void writeUnlessSame(const fs::path& file, const std::string& text) {
    if (readFileIfPresent(file) != text)
        writeFileSafely(file, text, file.filename().string());
}

} // namespace

std::optional<uint32_t> serialOfVolumeDescriptor(std::string_view descriptor) {
    if (descriptor.size() != 2048)
        return std::nullopt;
    std::array<uint8_t, 4> sums{};
    for (size_t i = 0; i < descriptor.size(); ++i)
        sums[i % 4] = uint8_t(sums[i % 4] + uint8_t(descriptor[i]));
    return uint32_t(sums[3]) << 24 | uint32_t(sums[2]) << 16 | uint32_t(sums[1]) << 8 | sums[0];
}

uint32_t serialOfLabel(std::string_view label) {
    uint32_t hash = 2166136261u;
    for (const char c : label) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string hashName(std::string_view text) {
    char name[9];
    std::snprintf(name, sizeof name, "%08x", unsigned(serialOfLabel(text)));
    return name;
}

std::string folderLabel(const fs::path& folder) {
    const std::string own = folder.filename().string();
    if (!own.empty())
        return own;
    const std::string parent = folder.parent_path().filename().string();
    return parent.empty() ? "CDROM" : parent;
}

void writeDiscLabel(const fs::path& folder, const DiscLabel& label) {
    writeUnlessSame(folder / kLabelFile, windowsLabelFile(label.label));
    writeUnlessSame(folder / kSerialFile, windowsSerialFile(label.serial));
}

} // namespace quendra

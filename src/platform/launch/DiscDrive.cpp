#include "platform/launch/DiscDrive.h"

#include "common/Error.h"
#include "discimage/DiscImage.h"
#include "platform/disc/MountedDisc.h"
#include "platform/launch/CacheFolders.h"
#include "platform/launch/CacheSweep.h"
#include "platform/launch/LaunchCache.h"

#include <set>

namespace fs = std::filesystem;

namespace quendra {

namespace {

std::string safeName(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? "disc" : out;
}

// /dev/disk/by-label writes a blank and other bytes as "\x20".
std::string decodedLabel(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            out += char(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::optional<std::string> deviceLabel(const fs::path& device) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(device, ec);
    if (ec)
        return std::nullopt;
    for (const auto& link : fs::directory_iterator("/dev/disk/by-label", ec)) {
        std::error_code broken;
        if (fs::canonical(link.path(), broken) == wanted && !broken)
            return decodedLabel(link.path().filename().string());
    }
    return std::nullopt;
}

// Makes or updates the stand-in root `drive` for the disc whose files are in
// `root`: a link to each top-level entry, the label files, nothing writable.
fs::path standInRoot(const fs::path& root, const fs::path& drive, const DiscLabel& label) {
    std::error_code ec;
    const fs::path base = launchCacheBase();
    fs::create_directories(base.parent_path(), ec);
    makeOwnFolder(base);
    makeOwnFolder(drive.parent_path());
    makeOwnFolder(drive);
    // Another Quendra may be bringing the same root up to date, and a sweep
    // of the cache must not take a label file half written.
    const FolderLock lock(drive);
    fs::permissions(drive, fs::perms::owner_all, fs::perm_options::add, ec);
    if (ec)
        throw Error("cannot change " + drive.string() + ": " + ec.message());
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == kLabelFile || name == kSerialFile)
            continue;
        names.insert(name);
        const fs::path link = drive / name;
        std::error_code missing;
        if (fs::read_symlink(link, missing) == entry.path() && !missing)
            continue;
        fs::remove(link, missing);
        fs::create_symlink(entry.path(), link, missing);
        if (missing)
            throw Error("cannot link " + link.string() + ": " + missing.message());
    }
    if (ec)
        throw Error("cannot list the disc's files in " + root.string() + ": " + ec.message());
    // Links to what the disc no longer holds go.
    for (const auto& entry : fs::directory_iterator(drive, ec))
        if (entry.is_symlink() && !names.contains(entry.path().filename().string()))
            fs::remove(entry.path(), ec);
    writeDiscLabel(drive, label);
    fs::permissions(drive, fs::perms(0555), fs::perm_options::replace, ec);
    return drive;
}

} // namespace

fs::path discDrivesFolder() {
    return launchCacheBase() / kDrivesFolder;
}

bool isOwnDriveFolder(const fs::path& folder) {
    const fs::path drives = discDrivesFolder();
    const fs::path relative = folder.lexically_normal().lexically_relative(drives);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

DiscLabel folderDiscLabel(const fs::path& folder) {
    std::error_code ec;
    const fs::path point = fs::canonical(folder, ec);
    std::string label;
    if (!ec)
        if (const auto device = mountSource(mountTable(), point);
            device && device->starts_with("/"))
            label = deviceLabel(*device).value_or("");
    if (label.empty())
        label = folderLabel(ec ? folder : point);
    return {label, serialOfLabel(label)};
}

DiscLabel imageDiscLabel(const DiscImage& image) {
    const auto serial = serialOfVolumeDescriptor(image.volumeDescriptor());
    return {image.volumeIdentifier(), serial.value_or(serialOfLabel(image.volumeIdentifier()))};
}

namespace {

fs::path canonicalDisc(const fs::path& disc) {
    std::error_code ec;
    const fs::path root = fs::canonical(disc, ec);
    if (ec)
        throw Error("cannot read the disc folder " + disc.string() + ": " + ec.message());
    return root;
}

} // namespace

fs::path folderDriveFolder(const fs::path& disc, const DiscLabel& label) {
    return discDrivesFolder() /
           (safeName(label.label) + "-" + hashName(canonicalDisc(disc).string()));
}

fs::path folderDiscDrive(const fs::path& disc, const DiscLabel& label) {
    return standInRoot(canonicalDisc(disc), folderDriveFolder(disc, label), label);
}

fs::path imageDriveFolder(const fs::path& discFolder) {
    return discDrivesFolder() / discFolder.filename();
}

fs::path imageDiscDrive(const fs::path& copyRoot, const fs::path& discFolder,
                        const DiscLabel& label) {
    return standInRoot(copyRoot, imageDriveFolder(discFolder), label);
}

} // namespace quendra

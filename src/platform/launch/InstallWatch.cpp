#include "platform/launch/InstallWatch.h"

#include "common/Error.h"
#include "discimage/DiscImage.h"
#include "installed/InstalledDiscs.h"
#include "installed/InstalledStore.h"

#include <filesystem>
#include <iostream>

namespace quendra {

namespace fs = std::filesystem;

void watchForInstall(const LaunchSetting& setting, const DiscFileAccess& disc) {
    try {
        PendingInstall pending;
        pending.prefix = setting.winePrefix;
        pending.disc.label = setting.wineDrive.label.label;
        pending.disc.serial = setting.wineDrive.label.serial;
        pending.disc.letter = setting.wineLetter;
        if (const auto* image = dynamic_cast<const DiscImage*>(&disc)) {
            pending.disc.image = fs::absolute(image->imagePath());
            pending.disc.imageSize = fs::file_size(pending.disc.image);
            pending.disc.imageDigest = imageDigest(pending.disc.image);
        } else if (const auto folder = disc.localFolder()) {
            pending.disc.folder = fs::absolute(*folder);
        }
        pending.before = snapshotShortcuts(pending.prefix);
        recordPendingInstall(installedDataFolder(), pending);
    } catch (const std::exception& e) {
        std::cerr << "quendra: what the program installs will not be listed: " << e.what() << "\n";
    }
}

} // namespace quendra

#pragma once

// A scratch folder for the launch cache's tests: disc images that xorriso
// makes of folders written there, and a launch cache beside them.

#include "discimage/DiscImage.h"
#include "platform/LaunchTestImages.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/LaunchCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace quendra::test_images {

class LaunchCacheFixture : public testing::Test {
  protected:
    // `name` tells the scratch folders of the test programs apart.
    explicit LaunchCacheFixture(const std::string& name)
        : top_(std::filesystem::temp_directory_path() /
               ("quendra-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(top_);
    }
    // Copies leave read-only folders, which must be writable to go.
    void TearDown() override {
        namespace fs = std::filesystem;
        fs::permissions(top_, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(top_))
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(top_);
    }

    std::unique_ptr<DiscImage> openImage(const std::filesystem::path& folder,
                                         const std::string& identifier,
                                         const std::string& options = "-J") {
        const std::filesystem::path iso = top_ / (folder.filename().string() + ".iso");
        makeIso(folder, iso, identifier, options);
        return DiscImage::open(iso);
    }
    std::filesystem::path base() const { return top_ / "cache/quendra"; }
    LaunchCopyOrder orderFor(const DiscImage& image, const std::string& unit) const {
        LaunchCopyOrder order;
        order.unit = unit;
        order.imageDigest = imageDigest(image);
        order.discFolder = discCacheFolder(base(), image.volumeIdentifier(), order.imageDigest);
        order.imageBytes = image.imageSize();
        return order;
    }
    // Readies the unit's copy; "" when it is in place, else why not.
    static std::string ready(const DiscFileAccess& image, const LaunchCopyOrder& order) {
        CopyProgress progress;
        std::string failure;
        const bool placed = readyLaunchCopy(image, order, progress, failure);
        EXPECT_EQ(placed, failure.empty()) << failure;
        if (placed) {
            EXPECT_EQ(progress.done, progress.total);
        }
        return placed ? "" : failure;
    }

    std::filesystem::path top_;
};

} // namespace quendra::test_images

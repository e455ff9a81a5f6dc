#pragma once

#include "common/DiscFiles.h"
#include "tools/demo_disc/DemoDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quendra::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quendra-demo-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// One demo disc written for all tests of a suite.
class DemoDiscTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder;
        demodisc::makeDemoDisc(folder_->path());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static const std::filesystem::path& disc() { return folder_->path(); }
    static std::string bytes(const std::string& relative) {
        return readFileBytes(disc() / relative, relative);
    }

  private:
    static inline ScratchFolder* folder_ = nullptr;
};

} // namespace quendra::test

#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class QWidget;

namespace quendra {

class ImageLaunch;

// The window's shell: opens a name the way this machine can (see
// planShellOpen) in a process of its own that the program never waits for,
// with the environment the program was given (see launchEnvironment). A file
// of a disc image is first copied to the image's launch cache (see
// ImageLaunch) and opened from there. When nothing can open it, one line on
// stderr and a desktop notice say why; the menu stays as it is. With a log
// file, each name is recorded there as `shell "<name>"` instead.
class ShellLauncher {
  public:
    // `rootText` is the disc's current directory text; a copy's progress
    // dialog belongs to `window`.
    ShellLauncher(const DiscFileAccess& disc, std::string rootText, const std::string& logFile = {},
                  QWidget* window = nullptr);
    ~ShellLauncher();

    void open(const std::string& name);

  private:
    void start(const std::string& name, const DiscPaths& paths);
    void report(const std::string& name, const std::string& why);

    const DiscFileAccess& disc_;
    std::unique_ptr<ImageLaunch> image_;
    std::unique_ptr<std::ofstream> log_;
};

} // namespace quendra

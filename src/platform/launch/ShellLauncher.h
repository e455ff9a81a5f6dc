#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"
#include "launch/LaunchPlan.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace quendra {

class ImageLaunch;
class WineRunner;

// The window's shell: opens a name the way this machine can, in a process of
// its own that the program never waits for, with the environment the program
// was given (see launchEnvironment). A file of the disc is started by the
// runner its first bytes ask for (see planLaunch), the disc being CD-ROM
// drive D: with its volume label and D:\ the working directory:
//   Windows programs and installers  Wine (see WineRunner); from an image,
//                                    the whole disc is copied first
//   DOS programs and batch files     DOSBox (see startDosBox), which mounts
//                                    an image itself
//   native programs                  run directly in the disc root
//   documents, folders, addresses    xdg-open
// A native program or document of an image is copied to the launch cache
// first (see ImageLaunch). When nothing can open a name, one line on stderr
// and a desktop notice say why; the menu stays as it is. With a log file,
// each name is recorded there as `shell "<name>"`, followed by the runner and
// arguments it would get (`run wine "D:\COURIER\SETUP.EXE"`) or why it could
// not (`refused "<why>"`), and nothing starts.
class ShellLauncher {
  public:
    // `rootText` is the disc's current directory text; a copy's progress
    // dialog belongs to `window`.
    ShellLauncher(const DiscFileAccess& disc, std::string rootText, const std::string& logFile = {},
                  QWidget* window = nullptr);
    ~ShellLauncher();

    void open(const std::string& name);

  private:
    LaunchPlan plan(const std::string& name) const;
    void record(const std::string& name);
    void runWindows(const std::string& name, const LaunchPlan& plan);
    void runDos(const std::string& name, const LaunchPlan& plan);
    void startPlain(const std::string& name, const DiscPaths& paths);
    void report(const std::string& name, const std::string& why);

    const DiscFileAccess& disc_;
    std::string rootText_;
    std::unique_ptr<ImageLaunch> image_;
    std::unique_ptr<WineRunner> wine_;
    std::unique_ptr<std::ofstream> log_;
};

} // namespace quendra

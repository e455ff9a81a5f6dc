#pragma once

#include "common/DiscPaths.h"

#include <fstream>
#include <memory>
#include <string>

namespace quendra {

// The window's shell: opens a name the way this machine can (see
// planShellOpen) in a process of its own that the program never waits for,
// with the environment the program was given (see launchEnvironment).
// Nothing is shown when that fails; one line on stderr says why. With a log
// file, each name is recorded there as `shell "<name>"` instead.
class ShellLauncher {
  public:
    explicit ShellLauncher(DiscPaths paths, const std::string& logFile = {});

    void open(const std::string& name);

  private:
    DiscPaths paths_;
    std::unique_ptr<std::ofstream> log_;
};

} // namespace quendra

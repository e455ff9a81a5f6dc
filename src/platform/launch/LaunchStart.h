#pragma once

#include "launch/Launch.h"

#include <QProcessEnvironment>

#include <string>

namespace quendra {

// The environment a launch's program gets: the one Quendra was given (see
// launchEnvironment) with the launch's own variables set on top.
QProcessEnvironment launchProcessEnvironment(const Launch& launch);

// Starts the launch exactly as described, in a process of its own that
// Quendra never waits for. Answers "" when it started, else why not.
std::string startLaunch(const Launch& launch);

} // namespace quendra

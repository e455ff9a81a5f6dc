#pragma once

#include "launch/Launch.h"
#include "platform/launch/Confiner.h"

#include <QProcessEnvironment>

#include <string>

namespace quendra {

// The environment a launch's program gets: the one Quendra was given (see
// launchEnvironment) with the launch's own variables set on top.
QProcessEnvironment launchProcessEnvironment(const Launch& launch);

// Starts the launch exactly as described, in a process of its own that
// Quendra never waits for, its output going to the runners' log: a program
// confined by `confiner` to what the launch's confinement names (and, for
// Wine, `wineServerFolder`), a document opened by the desktop's own
// programs. Answers "" when it started, else why not.
std::string startLaunch(const Launch& launch, const Confiner& confiner,
                        const std::filesystem::path& wineServerFolder = {});

// What a confined launch may reach: its confinement, and the disc folders
// the links of a stand-in root lead to.
ConfinedLaunch confinedLaunch(const Launch& launch);

} // namespace quendra

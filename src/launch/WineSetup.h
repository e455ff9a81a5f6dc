#pragma once

#include "launch/LaunchPlan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// What follows `wine` to start a disc's Windows program with the disc as
// drive `letter`: the program by its path on that drive and its arguments,
// or "msiexec /i" and the package for a Windows installer. Wine is started
// in the folder the drive points at, so the disc root is the program's
// working directory.
std::vector<std::string> wineArguments(const LaunchPlan& plan, char letter,
                                       const std::vector<std::string>& arguments = {});

// What follows `wine` to make drive `letter` a CD-ROM: a "reg add" to the
// 64-bit registry, where Wine looks for its drives' types.
std::vector<std::string> wineCdromDriveArguments(char letter);

// The files Wine reads a drive's label and serial number from, in the folder
// the drive points at: ".windows-label" and ".windows-serial" (hexadecimal).
std::string windowsLabelFile(std::string_view label);
std::string windowsSerialFile(uint32_t serial);

} // namespace quendra

#pragma once

#include <string>

namespace quendra {

// libcdio reports through a log whose default handler writes to stderr and
// ends the program on an error. Ours keeps the last warning or error as the
// reason an image cannot be opened, and never ends the program.
void takeOverCdioLog();

// The last warning or error libcdio logged since takeOverCdioLog(), or "".
std::string lastCdioMessage();

} // namespace quendra

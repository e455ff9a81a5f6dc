#pragma once

#include <string>

namespace quendra {

// Shows a notice on the desktop through the freedesktop Notifications service
// of the session bus, when there is a session bus; never waits for it.
void notifyDesktop(const std::string& summary, const std::string& body);

} // namespace quendra

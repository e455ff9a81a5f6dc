#pragma once

#include <string>

class QWidget;

namespace quendra {

// Shows a notice on the desktop through the freedesktop Notifications service
// of the session bus; never waits for the notice to show. Answers whether a
// service took it: false with no session bus, or nothing on it that shows
// notifications.
bool notifyDesktop(const std::string& summary, const std::string& body);

// Shows the notice in a small box of `window` that waits for no answer, so
// the menu goes on: one box, each notice added to what it shows, until the
// user closes it.
void noticeInWindow(QWidget* window, const std::string& summary, const std::string& body);

} // namespace quendra

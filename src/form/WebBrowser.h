#pragma once

#include <string>

namespace quendra {

class TMainForm;

// The page view's Navigate call for the navigations the program starts itself
// (the start page, the pages and addresses of the menus and banners). Like
// every other navigation they pass the before-navigation event first; the view
// is sent to `address` only when the event lets it go ahead, since a load the
// program started cannot be refused by the view afterwards.
void NavigateWebBrowser1(TMainForm& form, const std::string& address);

} // namespace quendra

#pragma once

#include "common/DiscPaths.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quendra {

// The form in which the page view reports a navigation's address to
// WebBrowser1BeforeNavigate2.
//
// A local file below the disc root, reached from a page that is itself a local
// file below the disc root, is reported as its path without the leading "/"
// (the file URL with "file:///" removed and its escapes decoded):
//
//   file:///home/u/disc/engine/command_exit  ->  home/u/disc/engine/command_exit
//
// With n the length of the current directory text ("/home/u/disc/", n = 13),
// the path below the root then starts at position n, so a link in a page
// directly under "engine/" has its first eight characters at positions n + 7
// to n + 14: where the handler looks for a command word. Every other
// navigation (web pages, files outside the disc, anything reached from such a
// page) is reported as its URL unchanged, so its command words stay ordinary
// links.
std::string pageViewAddress(std::string_view targetUrl, bool fromDiscPage, const DiscPaths& paths);

// Whether a URL names a local file (or folder) below the disc root.
bool isDiscFileUrl(std::string_view url, const DiscPaths& paths);

// Whether an address in the reported form names a local file below the disc
// root: only those may start programs or end the program.
bool isDiscPageAddress(std::string_view address, const DiscPaths& paths);

// The local file that the program's navigate call sends the view to for a
// path (not a web address): the disc file it names, matched without regard to
// case, or else the path as spelled, relative to the disc root.
std::filesystem::path pageFile(std::string_view path, const DiscPaths& paths);

// The address reported to WebBrowser1BeforeNavigate2 for a navigation the
// program starts itself: a web address unchanged; a path as the view reports
// a link to that file from a disc page. The program's own navigations come
// from the disc data, so they rank with the disc's own pages.
std::string ownNavigationAddress(std::string_view address, const DiscPaths& paths);

// Whether the page view may load a local file: only files of the disc, found
// after every symbolic link and ".." is resolved, so that a disc's pages can
// read nothing else of the machine.
bool isDiscFile(const std::filesystem::path& file, const DiscPaths& paths);

} // namespace quendra

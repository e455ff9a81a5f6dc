#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// The page view shows a disc's files, whether the disc is a folder or an
// image, at addresses of the program's own scheme, and never as file URLs:
//
//   engine\loading.html  ->  quendra-disc://disc/engine/loading.html
//
// so that a disc's pages reach the disc's own files (and web addresses) and
// nothing else of the machine.
inline constexpr std::string_view kDiscScheme = "quendra-disc";
inline constexpr std::string_view kDiscPageOrigin = "quendra-disc://disc";

// The address of the disc file at `below` (its path below the disc root, '\'
// or '/' between parts), escaped as an address must be.
std::string discPageUrl(std::string_view below);

// The text with its %XX escapes turned back into the bytes they stand for.
std::string percentDecoded(std::string_view text);

// Whether a URL is the address of a disc file (see kDiscPageOrigin).
bool isDiscPageUrl(std::string_view url);

// The path below the disc root that a path the program navigates to names:
// a path joined to the current directory text `rootText`, or one relative to
// the disc root. Nothing for a path that leaves the disc (another absolute
// path, a drive letter, ".." climbing above the root).
std::optional<std::string> discPagePath(std::string_view path, std::string_view rootText);

// The form in which the page view reports a navigation's address to
// WebBrowser1BeforeNavigate2.
//
// A disc file, reached from a page that is itself a disc file, is reported as
// the current directory text `rootText` without its leading "/" followed by
// the file's path below the root (its escapes decoded):
//
//   quendra-disc://disc/engine/command_exit  ->  home/u/disc/engine/command_exit
//
// With n the length of the current directory text ("/home/u/disc/", n = 13;
// "/home/u/GAMEVOLT37.iso/" for a disc image), the path below the root then
// starts at position n, so a link in a page directly under "engine/" has its first
// eight characters at positions n + 7 to n + 14: where the handler looks for
// a command word. Every other navigation (web pages, local files, anything
// reached from such a page) is reported as its URL unchanged, so its command
// words stay ordinary links.
std::string pageViewAddress(std::string_view targetUrl, bool fromDiscPage,
                            std::string_view rootText);

// Whether an address in the reported form names a file below the disc root:
// only those may start programs or end the program.
bool isDiscPageAddress(std::string_view address, std::string_view rootText);

// The address reported to WebBrowser1BeforeNavigate2 for a navigation the
// program starts itself: a web address unchanged; a path of the disc as the
// view reports a link to that file from a disc page; any other path as a
// file URL. The program's own navigations come from the disc data, so they
// rank with the disc's own pages.
std::string ownNavigationAddress(std::string_view address, std::string_view rootText);

} // namespace quendra

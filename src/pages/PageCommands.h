#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quendra {

class TMainForm;

// What an address of the page view asks for: the name of its command word
// ("generic", "claunch", "topbrow", ... or empty) and the argument that
// follows the word, lower-cased.
struct PageCommand {
    std::string name;
    std::string argument;
    // The address has the direct form ("http://topbrow_..."), which always
    // cancels the navigation.
    bool directForm = false;
};

// Finds the command word of `address`, with `n` the length of the current
// directory text: either the direct form, or an eight-character word at
// positions n + 7 to n + 14 (counting from 1), compared in lower case once
// eight characters have been collected.
PageCommand FindPageCommand(std::string_view address, size_t n);

// The page view's before-navigation event: performs the command of the
// address (start a program of the disc, end the program) and sets `Cancel`
// when the navigation is to stop; it never clears it. Programs are started
// and the program is ended only for local pages below the disc root, and a
// program path that leaves the disc root is refused.
void WebBrowser1BeforeNavigate2(TMainForm& form, const std::string& URL, bool& Cancel);

} // namespace quendra

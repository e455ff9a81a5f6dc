#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quendra {

// The one exception type of the system. Its message is the text the user sees
// in the error box, exactly as the system words it.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// Fills a message pattern the way the system's messages are written: each "%s"
// takes the next text argument, each "%d" the next number, "%%" is a percent sign.
std::string formatMessage(std::string_view pattern, std::initializer_list<std::string> args);

namespace messages {
std::string cannotOpenFile(std::string_view fileName);
std::string cannotCreateFile(std::string_view fileName);
std::string listIndexOutOfBounds(long long index);
std::string notValidInteger(std::string_view text);
// The refusal of a file or program that a disc or its page names but that lies
// outside the disc; `request` says who asked for what ("a page asked for X").
std::string outsideDisc(std::string_view request);
} // namespace messages

} // namespace quendra

#pragma once

#include <stdexcept>
#include <string>

namespace quendra {

// A script line that cannot be run; the message names the line.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("script line " + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

} // namespace quendra

#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace quendra {

// One line per outside effect, as the script driver prints them:
//   shell "<file>"  msgbox "<text>"  error "<message>"  sound <name>
//   navigate "<address>"  print "<job title>"  caption "<text>"
// Strings stand as they are; a '"' inside one is written \".
class EffectLog {
  public:
    explicit EffectLog(std::ostream& out) : out_(out) {}

    void shell(std::string_view file) { quoted("shell", file); }
    void msgbox(std::string_view text) { quoted("msgbox", text); }
    void error(std::string_view message) { quoted("error", message); }
    void sound(std::string_view name);
    void navigate(std::string_view address) { quoted("navigate", address); }
    void print(std::string_view jobTitle) { quoted("print", jobTitle); }
    void caption(std::string_view text) { quoted("caption", text); }

    static std::string quote(std::string_view text);

  private:
    void quoted(const char* kind, std::string_view text);
    std::ostream& out_;
};

} // namespace quendra

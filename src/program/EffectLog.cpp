#include "program/EffectLog.h"

#include "common/Text.h"

namespace quendra {

std::string EffectLog::quote(std::string_view text) {
    std::string out = "\"";
    for (char c : utf8From1252(text)) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void EffectLog::sound(std::string_view name) {
    out_ << "sound " << utf8From1252(name) << '\n' << std::flush;
}

void EffectLog::quoted(const char* kind, std::string_view text) {
    out_ << kind << ' ' << quote(text) << '\n' << std::flush;
}

} // namespace quendra

#include "common/Error.h"

namespace quendra {

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            char kind = pattern[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((kind == 's' || kind == 'd') && next != args.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

namespace messages {
std::string cannotOpenFile(std::string_view fileName) {
    return formatMessage("Cannot open file %s", {std::string(fileName)});
}
std::string cannotCreateFile(std::string_view fileName) {
    return formatMessage("Cannot create file %s", {std::string(fileName)});
}
std::string listIndexOutOfBounds(long long index) {
    return formatMessage("List index out of bounds (%d)", {std::to_string(index)});
}
std::string notValidInteger(std::string_view text) {
    return formatMessage("'%s' is not a valid integer value", {std::string(text)});
}
std::string outsideDisc(std::string_view request) {
    return formatMessage("%s, which lies outside the disc; refused", {std::string(request)});
}
} // namespace messages

} // namespace quendra

#include "discimage/ImageNames.h"

namespace quendra {

std::string imageEntryName(std::string_view recorded, bool rockRidge) {
    std::string name(recorded);
    if (rockRidge)
        return name;
    const size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        name.erase(semicolon);
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

bool usableEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace quendra

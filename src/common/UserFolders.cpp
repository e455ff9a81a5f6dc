#include "common/UserFolders.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace quendra {

fs::path userBaseFolder(const char* variable, const char* belowHome) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / belowHome;
    return fs::temp_directory_path();
}

} // namespace quendra

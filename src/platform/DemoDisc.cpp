#include "platform/DemoDisc.h"

namespace fs = std::filesystem;

namespace quendra {

std::filesystem::path discFolder(const Options& options) {
    if (!options.disc.empty())
        return options.disc;
    // The program's own folder, known before any application object exists,
    // so a missing demo disc is reported before a window opens.
    std::error_code ec;
    fs::path exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (const fs::path& candidate : {exeDir / "demo-disc", exeDir / "../share/quendra/demo-disc",
                                      fs::path(QUENDRA_DATA_DIR) / "demo-disc"}) {
        if (fs::is_directory(candidate, ec))
            return fs::weakly_canonical(candidate, ec);
    }
    return exeDir / "demo-disc";
}

} // namespace quendra

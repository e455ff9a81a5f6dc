#include "platform/disc/DemoDisc.h"

#include "platform/disc/MountedDisc.h"

namespace fs = std::filesystem;

namespace quendra {

fs::path demoDiscFolder() {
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

fs::path discLocation(const Options& options, std::ostream& notes) {
    if (!options.disc.empty())
        return options.disc;
    if (auto mounted = mountedCoverDisc()) {
        notes << "quendra: opening the cover disc mounted at " << mounted->string() << "\n";
        return *mounted;
    }
    return demoDiscFolder();
}

} // namespace quendra

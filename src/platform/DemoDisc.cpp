#include "platform/DemoDisc.h"

#include <QCoreApplication>

namespace fs = std::filesystem;

namespace quendra {

std::filesystem::path discFolder(const Options& options) {
    if (!options.disc.empty())
        return options.disc;
    fs::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    for (const fs::path& candidate :
         {exeDir / "demo-disc", exeDir / "../share/quendra/demo-disc", fs::path(QUENDRA_DATA_DIR) / "demo-disc"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec))
            return fs::weakly_canonical(candidate, ec);
    }
    return exeDir / "demo-disc";
}

} // namespace quendra

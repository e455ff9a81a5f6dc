#include "platform/WindowMain.h"

#include "app/MainForm.h"
#include "platform/DemoDisc.h"
#include "platform/MainWindow.h"
#include "platform/QtPlatform.h"
#include "platform/QtTimerHost.h"
#include "platform/SdlAudioDevice.h"

#include <QApplication>

#include <filesystem>

namespace quendra {

int runWindow(const Options& options, int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);

    std::filesystem::path disc = discFolder(options);
    // The disc root is the program's working directory, as on the disc's own
    // machine; every path is still resolved against it explicitly.
    std::error_code ec;
    std::filesystem::current_path(disc, ec);

    QtPlatform platform;
    QtTimerHost timers;
    SdlAudioDevice audio;
    TMainForm form(platform, timers, DiscPaths(disc), &audio);
    form.FormCreate();

    MainWindow window(form, platform, options);
    if (options.fullscreen)
        window.showFullScreen();
    else
        window.show();
    return app.exec();
}

} // namespace quendra

#include "platform/HeadlessMain.h"

#include "app/HeadlessDriver.h"
#include "app/MainForm.h"
#include "app/RecordingPlatform.h"
#include "app/ScriptError.h"
#include "platform/DemoDisc.h"

#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <sstream>

namespace quendra {

int runHeadless(const Options& options, int argc, char** argv) {
    // Text is drawn with Qt's rasteriser, which needs a GUI application even
    // without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::ifstream file(options.script, std::ios::binary);
    if (!file) {
        std::cerr << "quendra: cannot read the script " << options.script << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();

    try {
        auto commands = parseScript(text.str());
        RecordingPlatform platform(std::cout);
        VirtualClock clock;
        TMainForm form(platform, clock, DiscPaths(discFolder(options)));
        form.FormCreate();
        HeadlessDriver driver(form, clock, std::cout);
        driver.run(commands);
    } catch (const ScriptError& e) {
        std::cerr << "quendra: " << options.script << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace quendra

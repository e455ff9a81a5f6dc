#include "platform/commands/HeadlessMain.h"

#include "common/DiscFiles.h"
#include "gfx/Canvas.h"
#include "platform/editor/PictureFile.h"
#include "platform/launch/ShellLauncher.h"
#include "platform/readme/ReadmePrinter.h"
#include "platform/window/ClientImage.h"
#include "program/HeadlessDriver.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"
#include "program/ScriptError.h"

#include <QGuiApplication>

#include <iostream>
#include <memory>

namespace quendra {

int runHeadless(const Options& options, const DiscFileAccess& disc, int argc, char** argv) {
    // Text is drawn with Qt's rasteriser, which needs a GUI application even
    // without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const auto text = readFileIfPresent(options.script);
    if (!text) {
        std::cerr << "quendra: cannot read the script " << options.script << "\n";
        return 2;
    }

    try {
        auto commands = parseScript(*text);
        RecordingPlatform platform(std::cout);
        VirtualClock clock;
        MenuProgram program(platform, clock, disc, nullptr, loadPictureFile);
        TMainForm& form = program.form();
        form.DxDraw.BackBuffer().Canvas().Smoothing = options.textSmoothing;
        connectHeadlessBannerViews(form);
        // The shell log records what each name would start, as in the window.
        std::unique_ptr<ShellLauncher> launcher;
        if (!options.shellLog.empty()) {
            launcher = std::make_unique<ShellLauncher>(disc, form.rootText(), options.shellLog);
            platform.onShellOpen = [&launcher](const std::string& name) { launcher->open(name); };
        }
        // The print dialog confirms at once; each print becomes a PDF file.
        int prints = 0;
        platform.onPrint = [&prints](const RichText& text, const std::string& jobTitle) {
            printReadmeToPdf(text, jobTitle, headlessPrintFile(++prints));
        };
        program.windowShown();
        auto shot = [&form](const std::string& file) {
            if (!clientImage(form).save(QString::fromStdString(file), "PNG"))
                throw std::runtime_error("cannot write " + file);
        };
        HeadlessDriver driver(program, platform, clock, std::cout, options.fps, shot);
        driver.run(commands);
    } catch (const ScriptError& e) {
        std::cerr << "quendra: " << options.script << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace quendra

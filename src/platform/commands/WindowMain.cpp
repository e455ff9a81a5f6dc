#include "platform/commands/WindowMain.h"

#include "common/DiscFiles.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/editor/EditorForm.h"
#include "platform/editor/PictureFile.h"
#include "platform/pages/PageView.h"
#include "platform/window/MainWindow.h"
#include "platform/window/QtPlatform.h"
#include "platform/window/QtTimerHost.h"
#include "platform/window/StopSignals.h"
#include "platform/window/WindowScriptRunner.h"
#include "program/MenuProgram.h"
#include "program/ScriptError.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace quendra {

namespace {

// The script of `--script FILE`, parsed before anything starts.
std::optional<std::vector<ScriptCommand>> readScript(const std::string& file) {
    const auto text = readFileIfPresent(file);
    if (!text) {
        std::cerr << "quendra: cannot read the script " << file << "\n";
        return std::nullopt;
    }
    try {
        return parseScript(*text);
    } catch (const ScriptError& e) {
        std::cerr << "quendra: " << file << ": " << e.what() << "\n";
        return std::nullopt;
    }
}

// Files a script writes or reads stay where the script was started from.
void makeFileArgumentAbsolute(ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    bool namesFile = command.kind == Kind::Shot ||
                     (command.kind == Kind::State && !command.text.empty()) ||
                     (command.kind == Kind::Editor && command.word == "load-image");
    if (namesFile)
        command.text = std::filesystem::absolute(command.text).string();
}

} // namespace

int runWindow(const Options& options, const DiscFileAccess& disc, StopSignals& stopSignals,
              int argc, char** argv) {
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        auto parsed = readScript(options.script);
        if (!parsed)
            return 2;
        script = std::move(*parsed);
    }

    prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);

    // Absolute, as the working directory may change next.
    for (ScriptCommand& command : script)
        makeFileArgumentAbsolute(command);
    // A folder disc's root is the program's working directory, as on the
    // disc's own machine; every path is still resolved against it explicitly.
    if (const auto folder = disc.localFolder()) {
        std::error_code ec;
        std::filesystem::current_path(*folder, ec);
    }

    QtPlatform platform;
    QtTimerHost timers;
    SdlAudioDevice audio;
    MenuProgram program(platform, timers, disc, &audio, loadPictureFile);
    // No event has been handled yet: a signal that came before waits for the
    // first event loop, which may be a start-up box's.
    stopSignals.listen([&program] { program.stop(); });

    MainWindow window(program, platform, options);
    Tform1 editorForm(program.form());
    platform.onOpenEditor = [&editorForm] { editorForm.sync(); };
    std::unique_ptr<WindowScriptRunner> runner;
    if (!options.script.empty()) {
        runner = std::make_unique<WindowScriptRunner>(program, window, std::move(script));
        runner->onEditor = [&program, &editorForm](const ScriptCommand& c) {
            program.editorCommand(c);
            editorForm.sync();
        };
        window.onFrameDrawn = [r = runner.get()] { r->frameDrawn(); };
        runner->start([](int status) { QCoreApplication::exit(status); });
    }
    if (options.fullscreen)
        window.showFullScreen();
    else
        window.show();
    // Stopped while a start-up box showed: the box's loop has ended, and the
    // main one is not started.
    if (platform.terminated())
        return 0;
    return app.exec();
}

} // namespace quendra

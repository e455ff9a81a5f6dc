/*
 * Runs a script against the main form with no screen. It reads the script file, parses it, and
 * builds the form on a recording platform and a virtual clock. It then wires the form's timer,
 * banners, navigation, printing and the script driver's key, mouse, editor and navigate hooks to
 * the same handlers the window uses. The driver runs until the commands end or the platform
 * reports that the program has terminated. The answer is 2 when the script cannot be read or
 * raises a ScriptError, and 0 otherwise.
 */
#include "platform/HeadlessMain.h"

#include "banners/Banners.h"
#include "editor/Editor.h"
#include "form/MainForm.h"
#include "gfx/Canvas.h"
#include "input/DeferredLaunch.h"
#include "input/KeyDown.h"
#include "input/MouseHandlers.h"
#include "menu/FrameLoop.h"
#include "pages/PageAddress.h"
#include "pages/PageCommands.h"
#include "platform/ClientImage.h"
#include "platform/DemoDisc.h"
#include "platform/PictureFile.h"
#include "platform/ReadmePrinter.h"
#include "program/EditorScript.h"
#include "program/HeadlessDriver.h"
#include "program/RecordingPlatform.h"
#include "program/ScriptError.h"

#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <sstream>

namespace quendra {

int runHeadless(const Options& options, int argc, char** argv) {
    // Text is drawn with Qt's rasteriser, which needs a GUI application even
    // without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The environment variable is set first because the application picks its platform plugin when
    // it is constructed.
    QGuiApplication app(argc, argv);

    // Read in binary so that parseScript gets the script's bytes with no newline translation.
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
        // No audio device is passed here, where the window passes its SDL one.
        TMainForm form(platform, clock, DiscPaths(discFolder(options)), nullptr);
        form.DxDraw.BackBuffer().Canvas().Smoothing = options.textSmoothing;
        platform.onOpenEditor = [&form] { OpenEditor(form); };
        // Each tick runs inside handleEvent, as the window's timer does.
        form.DXTimer.OnTimer = [&form](int) { form.handleEvent([&form] { DXTimerTimer(form); }); };
        connectLaunchTimer(form);
        connectBanners(form);
        connectBeforeNavigate(form);
        connectHeadlessBannerViews(form);
        // The print dialog confirms at once; each print becomes a PDF file.
        int prints = 0;
        // The pre-increment numbers the files from 1, so the first print goes to
        // quendra-prints/print-1.pdf.
        platform.onPrint = [&prints](const RichText& text, const std::string& jobTitle) {
            printReadmeToPdf(text, jobTitle, headlessPrintFile(++prints));
        };
        // The form is created before it is told its window is shown, in the same order as the
        // windowed run.
        form.FormCreate();
        form.WindowShown();
        // A screenshot saves the form's client image as PNG, and throws when the file cannot be
        // written.
        auto shot = [&form](const std::string& file) {
            if (!clientImage(form).save(QString::fromStdString(file), "PNG"))
                throw std::runtime_error("cannot write " + file);
        };
        HeadlessDriver driver(form, clock, std::cout, options.fps, shot);
        driver.onKey = [&form](const ScriptCommand& c) {
            // The first number of the command is the key code, cut to 16 bits; the modifiers come
            // from the command's flags.
            FormKeyDown(form, uint16_t(c.numbers.at(0)), TShiftState{c.shift, c.alt, c.ctrl});
        };
        driver.onEditor = [&form](const ScriptCommand& c) {
            runEditorCommand(form, c, loadPictureFile);
        };
        driver.onMouseMove = [&form](int32_t x, int32_t y) { DxDrawMouseMove(form, x, y); };
        driver.onMouseDown = [&form] { DxDrawMouseDown(form); };
        // There is no page view: an address comes as from the disc's own pages.
        driver.onNavigate = [&form](const std::string& url) {
            bool cancel = false;
            // cancel starts false, as for a real navigation, and its answer is not read
            // afterwards.
            WebBrowser1BeforeNavigate2(form, pageViewAddress(url, true, form.paths()), cancel);
        };
        // The driver asks this after each step so that a program that quits itself ends the run.
        driver.ended = [&platform] { return platform.terminated(); };
        driver.run(commands);
    } catch (const ScriptError& e) {
        std::cerr << "quendra: " << options.script << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace quendra

/*
 * Builds the window's parts and wires them to the program. The screen widget receives frames and
 * pointer input, and the platform's hooks reach the page view, readme viewer, printer and
 * launcher. The frame pacer drives the frame timer once the window is first shown. After every
 * input and frame, syncControls carries the core's curtains, readme panel and browser control over
 * to the widgets, so these hold no state of their own. placeScreen lays every part out against the
 * screen's picture origin, again on each resize.
 */
#include "platform/window/MainWindow.h"

#include "form/MainForm.h"
#include "gfx/Canvas.h"
#include "platform/banners/BannerStrip.h"
#include "platform/launch/Confiner.h"
#include "platform/launch/ShellLauncher.h"
#include "platform/pages/PageView.h"
#include "platform/readme/ReadmePrinter.h"
#include "platform/readme/ReadmeViewer.h"
#include "platform/window/ClientImage.h"
#include "platform/window/CurtainsWidget.h"
#include "platform/window/FramePacer.h"
#include "platform/window/QtPlatform.h"
#include "platform/window/ScreenWidget.h"
#include "platform/window/VirtualKeys.h"
#include "program/MenuProgram.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quendra {

MainWindow::MainWindow(MenuProgram& program, QtPlatform& platform, const Options& options)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      program_(program), form_(program.form()), platform_(platform), options_(options),
      screen_(new ScreenWidget(options.scale, this)), curtains_(new CurtainsWidget(this)),
      page_(new PageView(program, this)), readme_(new ReadmeViewer(this)),
      launcher_(
          std::make_unique<ShellLauncher>(form_.disc(), form_.rootText(), options.shellLog, this,
                                          confinementChoice(options.unconfined, options.network))) {
    setWindowTitle(kApplicationTitle);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The window itself holds the keyboard, not the first control that
    // would take it (the page view, off screen until a page is shown); a
    // press on the screen gives it back.
    setFocusPolicy(Qt::StrongFocus);
    // In full screen the size is left free, so the picture is centred on black.
    if (!options.fullscreen)
        setFixedSize(kClientWidth * options.scale, kClientHeight * options.scale);

    platform_.setWindow(this);
    program_.setScreenOutput(screen_);
    form_.DxDraw.BackBuffer().Canvas().Smoothing = options.textSmoothing;
    // Each drawn frame first brings the overlaid controls in line, then may start the page engine;
    // the caller's hook runs last.
    program_.onFrameDrawn = [this] {
        syncControls();
        startPageViewWhenStill();
        if (onFrameDrawn)
            onFrameDrawn();
    };
    // Pointer input can change what the core shows, so the controls are synced after it.
    screen_->onMouseMove = [this](int x, int y) {
        program_.pointerMove(x, y);
        syncControls();
    };
    screen_->onMouseDown = [this](Qt::MouseButton, int, int) {
        program_.pointerPress();
        syncControls();
    };
    banners_ = std::make_unique<BannerStrip>(form_, this);
    // The curtains are made before the page and readme views, which would stack above them;
    // raising puts them on top of every child made so far.
    curtains_->raise();
    platform_.onNavigate = [this](const std::string& address) { page_->navigate(address); };
    platform_.onFreeBrowser = [this] { page_->free(); };
    platform_.onShellOpen = [this](const std::string& name) { launcher_->open(name); };
    platform_.onSetReadme = [this](const RichText& text) { readme_->setText(text); };
    platform_.onPrintReadme = [this](const RichText& text, const std::string& jobTitle) {
        return printReadmeWithDialog(this, text, jobTitle);
    };
    // Before the first show there is no window handle; a null screen leaves the pacer at 60 frames
    // a second unless fps is set.
    pacer_ = std::make_unique<FramePacer>(
        form_.DXTimer, [this](bool active) { program_.setApplicationActive(active); },
        [this] { return windowHandle() ? windowHandle()->screen() : nullptr; }, options.fps);
    placeScreen();
}

// The program is only referenced and may outlive the window; its hooks capture this, so they are
// cleared before the widgets go.
MainWindow::~MainWindow() {
    program_.onFrameDrawn = nullptr;
    program_.setScreenOutput(nullptr);
}

void MainWindow::placeScreen() {
    QSize picture(kClientWidth * options_.scale, kClientHeight * options_.scale);
    screen_->setGeometry(rect());
    // For example, a 1920 x 1080 full screen at scale 1 gives (564, 253); when the window leaves
    // no margin at the left, the curtains start at (0, 0).
    QPoint origin((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    curtains_->setGeometry(QRect(origin.x() > 0 ? origin : QPoint(0, 0), picture));
    banners_->place(screen_->pictureOrigin(), options_.scale);
    readme_->place(screen_->pictureOrigin(), options_.scale);
    page_->place(screen_->pictureOrigin(), options_.scale, form_.controls.WebBrowser1);
}

// The page engine starts in the first frame that leaves the shown menu as it
// was: starting it holds the program up for longer than a frame, which would
// keep the curtains up or stall the panels' first moves.
void MainWindow::startPageViewWhenStill() {
    // Waits while the curtains are up or the last frame changed any pixel; starts at most once.
    if (pageViewStarting_ || form_.controls.curtains.visible || screen_->lastFrameChanged())
        return;
    pageViewStarting_ = true;
    // Queued, so the slow start runs after the current frame's handling has returned.
    QTimer::singleShot(0, page_, &PageView::start);
}

void MainWindow::resizeEvent(QResizeEvent*) {
    placeScreen();
}

// Every key goes to the main form's key-down handler as its Windows
// virtual-key code, keys without one too.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    const uint16_t key = virtualKeyCode(*event);
    program_.key(key, shiftStateOf(*event));
    syncControls();
}

void MainWindow::showEvent(QShowEvent*) {
    if (shown_)
        return;
    shown_ = true;
    if (!options_.fullscreen && QGuiApplication::primaryScreen()) {
        QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        move(available.center() - rect().center());
    }
    setFocus();
    // The screen sets itself up when its window is first shown.
    program_.windowShown();
    syncControls();
    // Pacing starts after the screen is set up, so no frame is drawn before it.
    pacer_->start();
}

void MainWindow::changeEvent(QEvent* event) {
    // Only becoming the active window is reported to the program.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        program_.mainWindowActivated();
        syncControls();
    }
    QWidget::changeEvent(event);
}

void MainWindow::syncControls() {
    curtains_->setVisible(form_.controls.curtains.visible);
    readme_->setVisible(form_.controls.Panel4.visible);
    // Re-placed each time, as the browser control's state in the core may have changed with the
    // event.
    page_->place(screen_->pictureOrigin(), options_.scale, form_.controls.WebBrowser1);
}

} // namespace quendra

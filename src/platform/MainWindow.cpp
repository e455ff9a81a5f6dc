/*
 * Hosts the main form in a Qt window. The ScreenWidget shows the picture, and the curtains, page
 * view, readme viewer and banner strip are laid over it. The constructor points the form's output,
 * timer and the platform's callbacks at these widgets. Every form event (timer tick, mouse move,
 * press, key, activation) runs through form_.handleEvent and is then followed by syncControls,
 * which copies the form's control visibility and placement onto the widgets. The first show
 * centres the window, calls WindowShown and starts the frame pacer; the destructor detaches the
 * form's output.
 */
#include "platform/MainWindow.h"

#include "banners/Banners.h"
#include "form/MainForm.h"
#include "gfx/Canvas.h"
#include "input/DeferredLaunch.h"
#include "input/MouseHandlers.h"
#include "menu/FrameLoop.h"
#include "pages/PageCommands.h"
#include "platform/BannerStrip.h"
#include "platform/ClientImage.h"
#include "platform/CurtainsWidget.h"
#include "platform/FramePacer.h"
#include "platform/PageView.h"
#include "platform/QtPlatform.h"
#include "platform/ReadmePrinter.h"
#include "platform/ReadmeViewer.h"
#include "platform/ScreenWidget.h"
#include "platform/ShellLauncher.h"
#include "platform/VirtualKeys.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace quendra {

// The flags give a title, a system menu, and minimise and close buttons only, so there is no
// maximise button.
MainWindow::MainWindow(TMainForm& form, QtPlatform& platform, const Options& options)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      form_(form), platform_(platform), options_(options),
      screen_(new ScreenWidget(options.scale, this)), curtains_(new CurtainsWidget(this)),
      page_(new PageView(form, this)), readme_(new ReadmeViewer(this)),
      launcher_(std::make_unique<ShellLauncher>(form.paths(), options.shellLog)) {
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
    // In fullscreen the size is left free; in a window it is fixed at the client size times the
    // scale, so scale 2 doubles both sides.
    if (!options.fullscreen)
        setFixedSize(kClientWidth * options.scale, kClientHeight * options.scale);

    platform_.setWindow(this);
    // The form draws into screen_ until the destructor clears this output.
    form_.DxDraw.setOutput(screen_);
    form_.DxDraw.BackBuffer().Canvas().Smoothing = options.textSmoothing;
    // After each tick the widgets are synced before onFrameDrawn runs, so any observer sees the
    // controls in their state for that frame.
    form_.DXTimer.OnTimer = [this](int) {
        form_.handleEvent([this] { DXTimerTimer(form_); });
        syncControls();
        if (onFrameDrawn)
            onFrameDrawn();
    };
    screen_->onMouseMove = [this](int x, int y) {
        form_.handleEvent([&] { DxDrawMouseMove(form_, x, y); });
        syncControls();
    };
    screen_->onMouseDown = [this](Qt::MouseButton, int, int) {
        form_.handleEvent([this] { DxDrawMouseDown(form_); });
        syncControls();
    };
    connectLaunchTimer(form_);
    // The strip's panels are children of this window made after curtains_, so the raise below
    // keeps the curtains above them.
    banners_ = std::make_unique<BannerStrip>(form_, this);
    curtains_->raise();
    platform_.onNavigate = [this](const std::string& address) { page_->navigate(address); };
    connectBeforeNavigate(form_);
    platform_.onFreeBrowser = [this] { page_->free(); };
    connectBanners(form_);
    platform_.onShellOpen = [this](const std::string& name) { launcher_->open(name); };
    platform_.onSetReadme = [this](const RichText& text) { readme_->setText(text); };
    platform_.onPrintReadme = [this](const RichText& text, const std::string& jobTitle) {
        return printReadmeWithDialog(this, text, jobTitle);
    };
    // The pacer drives the form's DXTimer at options.fps and asks for the window's current screen,
    // which is null until a native window handle exists.
    pacer_ = std::make_unique<FramePacer>(
        form_.DXTimer, [this] { return windowHandle() ? windowHandle()->screen() : nullptr; },
        options.fps);
    // Must come after banners_ exists, since placeScreen places it.
    placeScreen();
}

MainWindow::~MainWindow() {
    form_.DxDraw.setOutput(nullptr);
}

void MainWindow::placeScreen() {
    QSize picture(kClientWidth * options_.scale, kClientHeight * options_.scale);
    screen_->setGeometry(rect());
    // The curtains are centred on the picture: a window 1000 wide over a picture 800 wide puts
    // them at x 100. A non-positive x sends them to (0, 0).
    QPoint origin((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    curtains_->setGeometry(QRect(origin.x() > 0 ? origin : QPoint(0, 0), picture));
    banners_->place(screen_->pictureOrigin(), options_.scale);
    readme_->place(screen_->pictureOrigin(), options_.scale);
    // The page view is placed from the form's WebBrowser1 settings, as in every syncControls.
    page_->place(screen_->pictureOrigin(), options_.scale, form_.controls.WebBrowser1);
}

void MainWindow::resizeEvent(QResizeEvent*) {
    placeScreen();
}

// Every key goes to the main form's key-down handler as its Windows
// virtual-key code, keys without one too.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    const uint16_t key = virtualKeyCode(*event);
    form_.handleEvent([&] { FormKeyDown(form_, key, shiftStateOf(*event)); });
    syncControls();
}

void MainWindow::showEvent(QShowEvent*) {
    // shown_ keeps the setup to the first show, so showing again after a minimise does not repeat
    // it.
    if (shown_)
        return;
    shown_ = true;
    if (!options_.fullscreen && QGuiApplication::primaryScreen()) {
        QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Centres the window on the primary screen's available area, leaving out space such as
        // taskbars.
        move(available.center() - rect().center());
    }
    // Takes the keyboard so that presses reach keyPressEvent.
    setFocus();
    // The screen sets itself up when its window is first shown.
    form_.WindowShown();
    syncControls();
    pacer_->start();
}

void MainWindow::changeEvent(QEvent* event) {
    // Reacts only when the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        form_.handleEvent([this] { form_.FormActivate(); });
        syncControls();
    }
    // The event still goes on to QWidget.
    QWidget::changeEvent(event);
}

void MainWindow::syncControls() {
    // Only visibility is copied for the curtains and readme; the page view is re-placed because
    // its position and size come from the form too.
    curtains_->setVisible(form_.controls.curtains.visible);
    readme_->setVisible(form_.controls.Panel4.visible);
    page_->place(screen_->pictureOrigin(), options_.scale, form_.controls.WebBrowser1);
}

} // namespace quendra

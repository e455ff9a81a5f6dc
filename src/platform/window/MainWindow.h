#pragma once

#include "program/CommandLine.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quendra {

class BannerStrip;
class FramePacer;
class MenuProgram;
class PageView;
class QtPlatform;
class ReadmeViewer;
class ScreenWidget;
class ShellLauncher;
class TMainForm;

// The main window: a fixed 792 x 573 client area (or that times --scale),
// centred, with only the system menu and the minimise box; in full screen the
// same picture centred on black. It hosts the screen and the controls laid
// over it, and turns its events into the program's inputs.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(MenuProgram& program, QtPlatform& platform, const Options& options);
    ~MainWindow() override;

    ScreenWidget& screenWidget() { return *screen_; }
    PageView& pageView() { return *page_; }
    BannerStrip& bannerStrip() { return *banners_; }
    // Brings the window's controls in line with the core's after an event.
    void syncControls();

    // Called after every frame the window draws.
    std::function<void()> onFrameDrawn;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab is a key like any other here, not a move of the keyboard focus.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    void placeScreen();
    void startPageViewWhenStill();

    MenuProgram& program_;
    TMainForm& form_;
    QtPlatform& platform_;
    Options options_;
    ScreenWidget* screen_;
    QWidget* curtains_;
    PageView* page_;
    ReadmeViewer* readme_;
    std::unique_ptr<ShellLauncher> launcher_;
    std::unique_ptr<BannerStrip> banners_;
    std::unique_ptr<FramePacer> pacer_;
    bool shown_ = false;
    bool pageViewStarting_ = false;
};

} // namespace quendra

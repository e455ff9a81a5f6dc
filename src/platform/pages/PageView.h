#pragma once

#include "form/Controls.h"

#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

#include <string>

class QWebEngineView;

namespace quendra {

class MenuProgram;
class TMainForm;

// Readies the process for Qt WebEngine; runs before the application object
// exists. Chromium refuses to start as root with its sandbox on, so the
// sandbox is switched off for this process then, unless the user has set
// QTWEBENGINE_DISABLE_SANDBOX either way. WebEngine's informational log
// lines are dropped (QT_LOGGING_RULES still overrides that). Qt Quick, which
// the view draws through, runs on its software backend unless the user set
// QT_QUICK_BACKEND. What it sets in the environment is for this process
// only: programs it starts do not inherit it. The disc page scheme is
// registered here too.
void prepareWebEngine();

// Where the page view goes on a screen picture drawn at `origin`, `scale`
// times enlarged: `shown` is the part of the view over the picture (in the
// window; empty, at the origin, when none is), `view` the whole view relative
// to `shown`, as a window edge would cut it.
struct PageViewPlacement {
    QRect shown;
    QRect view;
};
PageViewPlacement placePageView(QPoint origin, int scale, const MainFormControls::Browser& bounds);

// `WebBrowser1`: the embedded page view laid over the screen. It stands where
// the core's bounds put it (over the screen while a page shows, beyond the
// client area otherwise), enlarged with the screen: position, size and page
// zoom are all times the scale. Only the part over the screen picture shows,
// also in full screen where the window is wider than the picture.
//
// Every navigation goes through the before-navigation event
// WebBrowser1BeforeNavigate2, which may cancel it: the program's own before
// they reach navigate(), every other one here. The disc's pages are shown at
// disc page addresses (see kDiscScheme), served from the disc's files; no
// local file is ever loaded.
//
// The page engine starts with the view, and starting it holds the program up
// for longer than a frame takes; so the view is made only by start(), which
// the window calls once its menu stands still, or when a page is first
// placed over the screen or a link followed. Navigations made before wait
// for it.
class PageView : public QWidget {
  public:
    PageView(MenuProgram& program, QWidget* parent);

    // Makes the view and loads the latest navigation made before; does
    // nothing when it is made already or freed.
    void start();

    // Places the view at `bounds` on a screen picture drawn at `origin`,
    // `scale` times enlarged.
    void place(QPoint origin, int scale, const MainFormControls::Browser& bounds);

    // The core's navigate call, which the before-navigation event has let go
    // ahead: a web address, or a path of the disc.
    void navigate(const std::string& address);
    // A navigation to `url` started from the page shown, as a link would:
    // the before-navigation event runs and, unless it cancels, the view goes
    // there.
    void followLink(const QUrl& url);
    // The core frees the view at shutdown; later calls do nothing.
    void free();

    // The before-navigation event for a navigation to `url` that the program
    // did not start; answers whether it may go ahead.
    bool BeforeNavigate2(const QUrl& url);

  private:
    void WebBrowser1NavigateComplete2();
    QUrl urlOf(const std::string& address) const;
    void load(const QUrl& url);

    MenuProgram& program_;
    TMainForm& form_;
    QPointer<QWebEngineView> view_;
    bool started_ = false;
    bool freed_ = false;
    // A navigation made before the view was.
    QUrl waiting_;
    PageViewPlacement placement_;
    int scale_ = 1;
    // The load the program itself started, which goes ahead unasked.
    QUrl ownLoad_;
};

} // namespace quendra

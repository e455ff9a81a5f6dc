#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QScreen;

namespace quendra {

class TDXTimer;

// Runs the frame timer's idle passes in the window: one pass per display
// refresh, on a precise single-shot timer that is re-aimed after every pass so
// frames neither drift nor spin. A busy zero-interval loop would also work but
// starves the page view's engine of the event loop. The pacer stops while the
// application is inactive, as the frame timer does.
class FramePacer : public QObject {
    Q_OBJECT
  public:
    // `activation` passes the application's activation and deactivation on
    // to the program, which tells the frame timer; `screen` tells the screen
    // the window is on (asked again at every activation, the window may have
    // moved); `fps` > 0 overrides its rate.
    FramePacer(TDXTimer& timer, std::function<void(bool active)> activation,
               std::function<QScreen*()> screen, int fps, QObject* parent = nullptr);

    // Takes up the application's current state, so that the frame timer
    // hears of an activation that came before the pacer; later changes
    // arrive by themselves.
    void start();

    // The rate frames run at: the override, else the refresh rate of the
    // window's screen, 60 when the screen does not say.
    double framesPerSecond() const;

    // The application became active or inactive: passed on through
    // `activation`, and the pacing starts or stops with it.
    void setApplicationActive(bool active);

  private:
    void schedule();
    void pass();

    TDXTimer& timer_;
    std::function<void(bool)> activation_;
    std::function<QScreen*()> screen_;
    int fps_;
    QTimer tick_;
    QElapsedTimer clock_;
    bool running_ = false;
    double periodMs_ = 1000.0 / 60;
    double nextDueMs_ = 0;
};

} // namespace quendra

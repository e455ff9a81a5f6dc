#include "platform/pages/PageView.h"

#include "common/Error.h"
#include "common/ScreenGeometry.h"
#include "common/Text.h"
#include "form/MainForm.h"
#include "input/ShellOpen.h"
#include "pages/PageAddress.h"
#include "platform/launch/OwnEnvironment.h"
#include "platform/pages/DiscScheme.h"
#include "program/MenuProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <functional>
#include <iostream>
#include <unistd.h>
#include <utility>

namespace quendra {

namespace {

// The page of the view: hands every navigation the program did not start to
// the before-navigation event (the program's own have passed it already).
class BrowserPage : public QWebEnginePage {
  public:
    BrowserPage(std::function<bool(const QUrl&)> beforeNavigate, QObject* parent)
        : QWebEnginePage(parent), beforeNavigate_(std::move(beforeNavigate)) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return beforeNavigate_(url);
    }
    // What pages write to their console is no concern of the program's user.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

  private:
    std::function<bool(const QUrl&)> beforeNavigate_;
};

// Keeps the disc's pages to the disc: they come from the disc page scheme,
// which serves the disc's own files only, and no local file is loaded (by a
// link, a frame, a picture or a script's request). Disc images come from
// strangers, and a page script could otherwise read any file of the user's.
// Web addresses go ahead.
class DiscFilesOnly : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return;
        info.block(true);
        std::cerr << "quendra: "
                  << messages::outsideDisc("a page asked for " + url.toString().toStdString())
                  << "\n";
    }
};

// The disc page scheme's handler, once per profile.
void serveDiscPages(QWebEngineProfile& profile, const DiscFileAccess& disc) {
    const QByteArray scheme(kDiscScheme.data(), qsizetype(kDiscScheme.size()));
    if (!profile.urlSchemeHandler(scheme))
        profile.installUrlSchemeHandler(scheme, new DiscSchemeHandler(disc, &profile));
}

QtMessageHandler defaultMessageHandler = nullptr;

// WebEngine announces a sandbox switched off; when the program did that
// itself, the notice is only noise on every start.
void withoutSandboxNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtInfoMsg && text == QLatin1String("Sandboxing disabled by user."))
        return;
    defaultMessageHandler(type, context, text);
}

} // namespace

void prepareWebEngine() {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        setOwnVariable("QTWEBENGINE_DISABLE_SANDBOX", "1");
        defaultMessageHandler = qInstallMessageHandler(withoutSandboxNotice);
    }
    // Chromium's own diagnostics (a missing GPU, for one) are of no use to
    // the user; only its fatal errors reach stderr, unless asked otherwise.
    QByteArray chromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!chromiumFlags.contains("--log-level"))
        setOwnVariable("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags.isEmpty()
                                                         ? QByteArray("--log-level=3")
                                                         : chromiumFlags + " --log-level=3");
    // The page view draws through Qt Quick. On Quick's OpenGL backend Qt
    // composes the whole main window with OpenGL at every repaint, a banner's
    // or a frame's, whether a page shows or not: most of a core with a
    // software renderer, where no graphics card helps. Quick's software
    // backend keeps the window a raster one, and the disc's pages need no
    // more. A backend the user chose stays.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        setOwnVariable("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
    registerDiscScheme();
}

PageView::PageView(MenuProgram& program, QWidget* parent)
    : QWidget(parent), program_(program), form_(program.form()) {
    setObjectName("WebBrowser1");
    place(QPoint(0, 0), 1, form_.controls.WebBrowser1);
}

void PageView::start() {
    if (started_ || freed_)
        return;
    started_ = true;
    view_ = new QWebEngineView(this);
    auto* page = new BrowserPage([this](const QUrl& url) { return BeforeNavigate2(url); }, view_);
    page->setUrlRequestInterceptor(new DiscFilesOnly(page));
    serveDiscPages(*page->profile(), form_.disc());
    view_->setPage(page);
    connect(view_, &QWebEngineView::loadFinished, this, [this] { WebBrowser1NavigateComplete2(); });
    view_->setGeometry(placement_.view);
    view_->setZoomFactor(scale_);
    view_->show();
    if (!waiting_.isEmpty())
        load(std::exchange(waiting_, QUrl()));
}

PageViewPlacement placePageView(QPoint origin, int scale, const MainFormControls::Browser& bounds) {
    // The view never shows beyond the client area of the main window.
    const QRect picture(origin, QSize(kClientWidth, kClientHeight) * scale);
    const QRect browser(origin + QPoint(bounds.Left, bounds.Top) * scale,
                        QSize(bounds.Width, bounds.Height) * scale);
    QRect shown = picture.intersected(browser);
    if (shown.isEmpty())
        shown = QRect(origin, QSize(0, 0));
    return {shown, QRect(browser.topLeft() - shown.topLeft(), browser.size())};
}

void PageView::place(QPoint origin, int scale, const MainFormControls::Browser& bounds) {
    if (freed_)
        return;
    // This widget is the visible part of the view; the view inside it keeps
    // its whole size. The window places it after every frame: only a change
    // reaches the view, whose zoom is costly to set.
    const PageViewPlacement placement = placePageView(origin, scale, bounds);
    if (placement.shown == placement_.shown && placement.view == placement_.view &&
        scale == scale_ && (view_ || placement.shown.isEmpty()))
        return;
    placement_ = placement;
    scale_ = scale;
    setGeometry(placement_.shown);
    if (!placement_.shown.isEmpty())
        start();
    if (!view_)
        return;
    view_->setGeometry(placement_.view);
    view_->setZoomFactor(scale);
}

QUrl PageView::urlOf(const std::string& address) const {
    if (isAddress(address))
        return QUrl(QString::fromStdString(utf8From1252(address)));
    if (const auto below = discPagePath(address, form_.rootText()))
        return QUrl(QString::fromStdString(discPageUrl(*below)));
    // A path off the disc: the view refuses it as it refuses every file.
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(address)));
}

void PageView::load(const QUrl& url) {
    if (!view_)
        return;
    ownLoad_ = url;
    view_->load(url);
}

void PageView::navigate(const std::string& address) {
    if (started_)
        load(urlOf(address));
    else if (!freed_)
        waiting_ = urlOf(address);
}

void PageView::followLink(const QUrl& url) {
    start();
    if (view_ && BeforeNavigate2(url))
        load(url);
}

void PageView::free() {
    freed_ = true;
    waiting_.clear();
    if (view_)
        view_->deleteLater();
}

bool PageView::BeforeNavigate2(const QUrl& url) {
    if (!ownLoad_.isEmpty() && url == ownLoad_) {
        ownLoad_.clear();
        return true;
    }
    const bool fromDiscPage =
        view_ && isDiscPageUrl(view_->url().toString(QUrl::FullyEncoded).toStdString());
    return program_.followLink(url.toString(QUrl::FullyEncoded).toStdString(), fromDiscPage);
}

void PageView::WebBrowser1NavigateComplete2() {
    if (window())
        window()->unsetCursor();
}

} // namespace quendra

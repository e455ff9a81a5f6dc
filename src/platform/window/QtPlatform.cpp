#include "platform/window/QtPlatform.h"

#include "common/Text.h"
#include "form/MainForm.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace quendra {

namespace {
QString qtText(const std::string& text) {
    return QString::fromStdString(utf8From1252(text));
}
} // namespace

void QtPlatform::showMessage(const std::string& text) {
    QMessageBox::information(window_, kApplicationTitle, qtText(text));
    giveBackFocus();
}

void QtPlatform::showError(const std::string& message) {
    QMessageBox::critical(window_, kApplicationTitle, qtText(message));
    giveBackFocus();
}

void QtPlatform::giveBackFocus() {
    // Without a window manager (a bare X server) nobody hands the keyboard
    // back to the owner once a box closes; the next key would be lost.
    if (window_)
        window_->activateWindow();
}

void QtPlatform::setCaption(const std::string& text) {
    if (window_)
        window_->setWindowTitle(qtText(text));
}

void QtPlatform::shellOpen(const std::string& file) {
    if (onShellOpen)
        onShellOpen(file);
}

void QtPlatform::navigate(const std::string& address) {
    if (onNavigate)
        onNavigate(address);
}

void QtPlatform::openEditor() {
    if (onOpenEditor)
        onOpenEditor();
}

void QtPlatform::freeBrowser() {
    if (onFreeBrowser)
        onFreeBrowser();
}

void QtPlatform::setReadme(const RichText& text) {
    if (onSetReadme)
        onSetReadme(text);
}

bool QtPlatform::printReadme(const RichText& text, const std::string& jobTitle) {
    return onPrintReadme && onPrintReadme(text, jobTitle);
}

void QtPlatform::terminate() {
    terminated_ = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // quit() closes the windows and ends the main loop, but only once
            // that runs; exit() also ends the loop of a box shown before.
            QCoreApplication::quit();
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

} // namespace quendra

#include "platform/launch/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMessageBox>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

namespace quendra {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// Whether a notification service runs on the bus, or the bus would start one.
bool showsNotifications(QDBusConnection& bus) {
    QDBusConnectionInterface* names = bus.interface();
    if (!names)
        return false;
    if (names->isServiceRegistered(kService).value())
        return true;
    const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kService);
}

} // namespace

bool notifyDesktop(const std::string& summary, const std::string& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !showsNotifications(bus))
        return false;
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kService, QStringLiteral("Notify"));
    notify << QStringLiteral("Quendra CDROM") << 0u << QStringLiteral("dialog-error")
           << QString::fromStdString(summary) << QString::fromStdString(body) << QStringList()
           << QVariantMap() << -1;
    return bus.send(notify);
}

void noticeInWindow(QWidget* window, const std::string& summary, const std::string& body) {
    if (!window)
        return;
    const QString notice =
        QString::fromStdString(summary) + QStringLiteral(": ") + QString::fromStdString(body);
    const QString name = QStringLiteral("quendra-notice");
    auto* box = window->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly);
    if (box) {
        box->setText(box->text() + QLatin1Char('\n') + notice);
    } else {
        box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quendra CDROM"), notice,
                              QMessageBox::Close, window);
        box->setObjectName(name);
        box->setTextFormat(Qt::PlainText);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    box->show();
}

} // namespace quendra

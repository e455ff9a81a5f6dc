#include "platform/launch/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace quendra {

void notifyDesktop(const std::string& summary, const std::string& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Quendra CDROM") << 0u << QStringLiteral("dialog-error")
           << QString::fromStdString(summary) << QString::fromStdString(body) << QStringList()
           << QVariantMap() << -1;
    bus.send(notify);
}

} // namespace quendra

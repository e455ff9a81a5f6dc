#include "platform/launch/OwnEnvironment.h"

#include <QString>

#include <map>
#include <optional>

namespace quendra {

namespace {

// Each variable's value before the program first set it; none when unset.
std::map<QString, std::optional<QByteArray>>& originals() {
    static std::map<QString, std::optional<QByteArray>> values;
    return values;
}

} // namespace

void setOwnVariable(const char* name, const QByteArray& value) {
    const QString key = QString::fromLatin1(name);
    if (!originals().contains(key))
        originals()[key] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    qputenv(name, value);
}

QProcessEnvironment launchEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, original] : originals()) {
        if (original)
            environment.insert(name, QString::fromLocal8Bit(*original));
        else
            environment.remove(name);
    }
    return environment;
}

} // namespace quendra

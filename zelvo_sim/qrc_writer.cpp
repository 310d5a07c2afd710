#include "qrc_writer.h"

#include <QDir>
#include <QSaveFile>

namespace QrcWriter {

QByteArray content(const ControllerIdentity& identity, const QString& ipaddr) {
    return QByteArray::fromStdString(JsonText::dump(identity.registration(ipaddr))).toBase64();
}

std::optional<QString> write(const QString& folder, const ControllerIdentity& identity,
                             const QString& ipaddr, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (!QDir().mkpath(folder)) {
        return fail(QStringLiteral("cannot make folder ") + folder);
    }
    const QString name =
        QString(identity.macaddr).remove(QLatin1Char(':')).toLower() + QStringLiteral(".qrc");
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    file.write(content(identity, ipaddr));
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return path;
}

} // namespace QrcWriter

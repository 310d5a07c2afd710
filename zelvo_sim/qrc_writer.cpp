/*
 * Builds the registration text of a controller and stores it under a name derived from its MAC.
 * write() calls content() and fileName() itself; address() is separate and supplies a value that
 * can be passed in as the registered address. Failures come back as an empty optional, with the
 * reason in error when the caller gave one.
 */
#include "qrc_writer.h"

#include <QDir>
#include <QNetworkInterface>
#include <QSaveFile>

namespace QrcWriter {

QByteArray content(const ControllerIdentity& identity, const QString& ipaddr) {
    return QByteArray::fromStdString(JsonText::dump(identity.registration(ipaddr))).toBase64();
}

QString fileName(const ControllerIdentity& identity) {
    // remove() and toLower() work on a copy, so the identity keeps its colons; "0A:1B" becomes
    // "0a1b".
    return QString(identity.macaddr).remove(QLatin1Char(':')).toLower() + QStringLiteral(".qrc");
}

QString address(const QHostAddress& listen) {
    if (listen != QHostAddress(QHostAddress::AnyIPv4) &&
        listen != QHostAddress(QHostAddress::Any)) {
        return listen.toString();
    }
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& candidate : addresses) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            return candidate.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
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
    const QString path = QDir(folder).filePath(fileName(identity));
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
    // an earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    // A failed write is remembered by QSaveFile and makes commit() return false, so the result is
    // checked once there.
    file.write(content(identity, ipaddr));
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return path;
}

} // namespace QrcWriter

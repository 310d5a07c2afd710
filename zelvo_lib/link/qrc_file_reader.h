#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Reads the controllers' registration files (".qrc") from one folder, by
// default the user's Downloads folder.
class QrcFileReader {
public:
    // Registration files are a few hundred bytes; bigger files are not read.
    static constexpr qint64 maxFileBytes = 64 * 1024;

    // An empty list of target models accepts every model.
    explicit QrcFileReader(QStringList targetModels, QString folder = defaultFolder());

    // MAC address → controller record. A file that cannot be decoded is
    // skipped with one console line; the other files are still read.
    QCoro::Task<Json> getList() const;

    // One file's content as a controller record; null for a readable file
    // that describes no controller of ours, nothing when it cannot be decoded
    // or its ip_addr is not an IPv4 address in dotted form or an IPv6 literal.
    std::optional<Json> decode(const QByteArray& content) const;

    static QString defaultFolder();

private:
    QStringList targetModels_;
    QString folder_;
};

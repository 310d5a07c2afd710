#pragma once

#include "state/json.h"

#include <QDateTime>
#include <QFile>
#include <QString>

// "--log FILE": one JSON line per packet received and sent, with the
// message as the controller sees it (decrypted, inflated), so that tests can
// check order, member order and timing:
// {"time": real time, "ctrl_time": controller time, "link": "local"|"relay",
//  "conn": n, "dir": "in"|"out", "flag": …, "route": …, "message": …}
// Packets that were refused carry "error" instead of "message", packets
// spoiled on purpose also "fault"; the value of a login's "passwd" is
// replaced by "***".
class PacketLog {
public:
    struct Entry {
        QString link;
        int connection = 0;
        bool incoming = true;
        Json flag;
        Json route;
        Json message;
        // Why an incoming packet was refused; the entry then has no message.
        QString error;
        // The malformed form an outgoing packet was sent in on purpose.
        QString fault;
    };

    // An empty path logs nothing.
    explicit PacketLog(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }

    void write(const Entry& entry, const QDateTime& controllerTime);

    static Json withoutPassword(const Json& message);

private:
    QFile m_file;
};

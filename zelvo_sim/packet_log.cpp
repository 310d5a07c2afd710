/*
 * Appends each packet as a line of JSON to a file that the constructor opens once. With an empty
 * path, or when opening fails, the file stays closed and write returns without doing anything.
 */
#include "packet_log.h"

PacketLog::PacketLog(const QString& path) : m_file(path) {
    if (!path.isEmpty()) {
        // Append keeps the lines of earlier runs.
        m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
}

void PacketLog::write(const Entry& entry, const QDateTime& controllerTime) {
    if (!m_file.isOpen()) {
        return;
    }
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    Json line{{"time", JsonValue::toStd(now)},
              {"ctrl_time", JsonValue::toStd(controllerTime.toString(
                                QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))},
              {"link", JsonValue::toStd(entry.link)},
              {"conn", entry.connection},
              {"dir", entry.incoming ? "in" : "out"},
              {"flag", entry.flag},
              {"route", entry.route}};
    if (entry.error.isEmpty()) {
        line["message"] = withoutPassword(entry.message);
    } else {
        line["error"] = JsonValue::toStd(entry.error);
    }
    if (!entry.fault.isEmpty()) {
        line["fault"] = JsonValue::toStd(entry.fault);
    }
    m_file.write(QByteArray::fromStdString(JsonText::dump(line)) + '\n');
    // Flushed per packet, so a test can read the file while the simulator is still running.
    m_file.flush();
}

Json PacketLog::withoutPassword(const Json& message) {
    if (!message.is_array() || message.size() < 2 || message[0] != "login" ||
        !message[1].is_object() || !message[1].contains("passwd")) {
        return message;
    }
    // Masks a copy, as the caller's message must keep the real value. Messages of any other shape
    // than ["login", {… "passwd" …}] come back unchanged.
    Json copy = message;
    copy[1]["passwd"] = "***";
    return copy;
}

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

// The QR browser runs in a process of its own; starting its web engine and
// loading a page over TLS takes a while. Generous, never timed.
constexpr int browserWait = 60000;

// The web engine's and the GL drivers' libraries mapped into this process:
// none, as long as the browser stays in its own process.
inline QStringList mappedBrowserLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("/proc/self/maps unreadable")};
    }
    static const QList<QByteArray> kinds{"libQt6WebEngine", "libQt6OpenGL", "_mesa.so",
                                         "_dri.so",         "libLLVM",      "libgallium",
                                         "libglapi",        "libvulkan"};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        for (const QByteArray& kind : kinds) {
            if (line.contains(kind)) {
                found.append(QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1)));
            }
        }
    }
    found.removeDuplicates();
    return found;
}

inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

#pragma once

#include "state/console_log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The console lines written during its lifetime, read back from a log file
// of their own.
class ConsoleCapture {
public:
    ConsoleCapture() { ConsoleLog::setLogFile(path()); }
    ~ConsoleCapture() { ConsoleLog::setLogFile(QString()); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The lines that begin with prefix.
    QStringList lines(const QString& prefix) const {
        QStringList found = lines();
        found.removeIf([&prefix](const QString& line) { return !line.startsWith(prefix); });
        return found;
    }

private:
    QString path() const { return dir_.filePath("console.log"); }

    QTemporaryDir dir_;
};

/*
 * Sends each line to standard error and then to the log file, holding one mutex for both. Threads
 * therefore cannot mix their lines, and setLogFile() cannot change the target halfway through one.
 * While no path is set, only standard error is written.
 */
#include "state/console_log.h"

#include <QFile>

#include <cstdio>
#include <mutex>

namespace {

struct LogFile {
    QString path;
    qint64 maxBytes = ConsoleLog::defaultMaxBytes;
};

// Lines come from the screen's thread and the packet decoder's.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogFile& logFile() {
    static LogFile file;
    return file;
}

void appendToFile(const QByteArray& bytes) {
    LogFile& target = logFile();
    if (target.path.isEmpty()) {
        return;
    }
    QFile file(target.path);
    if (file.exists() && file.size() + bytes.size() > target.maxBytes) {
        const QString older = target.path + QStringLiteral(".1");
        // QFile::rename does not overwrite an existing file, so the older one has to go first.
        QFile::remove(older);
        QFile::rename(target.path, older);
    }
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(bytes);
    }
}

} // namespace

void ConsoleLog::setLogFile(const QString& path, qint64 maxBytes) {
    const std::lock_guard lock(logMutex());
    logFile() = LogFile{path, maxBytes};
}

void ConsoleLog::line(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    const std::lock_guard lock(logMutex());
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    appendToFile(bytes);
}

/*
 * Runs the event query in a PowerShell child process and turns its output into a count, leaving
 * the event loop free while it waits. Failures are logged and come back as -1, so a negative
 * number in the output cannot be accepted as a count.
 */
#include "watchdog/power_shell_crash_count.h"

#include "state/console_log.h"

#include <QCoro/QCoroProcess>

namespace {

void exception(const QString& text) {
    ConsoleLog::line(QStringLiteral("Exception: ") + text);
}

} // namespace

QCoro::Task<qint64> PowerShellCrashCount::count() {
    QProcess process;
    const QStringList arguments{QStringLiteral("-Command"), QString(query)};
    if (!co_await qCoro(process).start(QString(program), arguments, QIODevice::ReadOnly)) {
        exception(process.errorString());
        co_return -1;
    }
    // An open standard input keeps some PowerShell versions waiting for more.
    process.closeWriteChannel();
    co_await qCoro(process).waitForFinished(timeout);
    // The state decides and not the result of the wait, which is also false for a process that had
    // already ended.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waiting here for the killed process spares the destructor of QProcess from blocking
        // until it is gone.
        co_await qCoro(process).waitForFinished(std::chrono::seconds(5));
        exception(QStringLiteral("the event count query did not finish in time"));
        co_return -1;
    }
    co_return readCount(process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
                        process.readAllStandardError());
}

qint64 PowerShellCrashCount::readCount(QProcess::ExitStatus status, int exitCode,
                                       const QByteArray& output, const QByteArray& errors) {
    if (status != QProcess::NormalExit || exitCode != 0) {
        ConsoleLog::line(QStringLiteral("Error getting event count: ") +
                         QString::fromLocal8Bit(errors).trimmed());
        return -1;
    }
    bool number = false;
    // Trimming removes the line break after the number; empty output fails the conversion and ends
    // as -1.
    const qint64 count = QString::fromLocal8Bit(output).trimmed().toLongLong(&number, 10);
    if (!number || count < 0) {
        exception(QStringLiteral("the event count is not a decimal number"));
        return -1;
    }
    return count;
}

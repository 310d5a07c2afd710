/*
 * Starts cmd.exe from the system folder on one script and suspends the coroutine until it exits or
 * the timeout passes. A shell that cannot start gives Qt's error text, and one that overruns is
 * killed and reported. The exit code is not read, so a script that ends with an error still counts
 * as run.
 */
#include "watchdog/windows_command_shell.h"

#ifdef Q_OS_WIN

#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <qt_windows.h>

namespace {

QString systemShell() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Zero is a failure, and when the buffer is too small the call returns the size it needs, not
    // a length.
    if (length == 0 || length >= MAX_PATH) {
        return QString();
    }
    return QString::fromWCharArray(folder, static_cast<qsizetype>(length)) +
           QStringLiteral("\\cmd.exe");
}

} // namespace

QCoro::Task<std::optional<QString>> WindowsCommandShell::run(QString scriptPath) {
    QProcess process;
    process.setProgram(systemShell());
    // The doubled quotes survive cmd's quote stripping for any folder name,
    // parentheses and ampersands included; /d skips AutoRun commands.
    process.setNativeArguments(QStringLiteral("/d /c \"\"") + QDir::toNativeSeparators(scriptPath) +
                               QStringLiteral("\"\""));
    process.setWorkingDirectory(QFileInfo(scriptPath).absolutePath());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!co_await qCoro(process).start(QIODevice::ReadOnly)) {
        co_return process.errorString();
    }
    co_await qCoro(process).waitForFinished(timeout);
    // The second wait gives the killed shell time to exit before process is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        co_await qCoro(process).waitForFinished(std::chrono::seconds(5));
        co_return QStringLiteral("the batch script did not finish in time");
    }
    co_return std::nullopt;
}

#endif

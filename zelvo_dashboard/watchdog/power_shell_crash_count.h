#pragma once

#include "watchdog/crash_count_source.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QProcess>

#include <chrono>

// Counts the display-driver resets (event 4101 in the System log) with
// PowerShell. Windows only.
class PowerShellCrashCount : public CrashCountSource {
public:
    static constexpr QLatin1StringView program{"powershell"};
    static constexpr QLatin1StringView query{"(Get-WinEvent @{LogName='System'; ID=4101}).Count"};
    // A query that hangs must not stop the watchdog for good.
    static constexpr std::chrono::minutes timeout{2};

    QCoro::Task<qint64> count() override;

    // The count from a finished query: its output as a decimal number when it
    // exited with 0, else -1 with a console line saying why.
    static qint64 readCount(QProcess::ExitStatus status, int exitCode, const QByteArray& output,
                            const QByteArray& errors);
};

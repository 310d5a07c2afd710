#include "watchdog/restart_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <array>

namespace {

// Line feeds only, whatever the platform: the script is written byte for byte.
constexpr std::array<const char*, 20> scriptLines = {
    "@echo off",
    "",
    "taskkill /F /IM DashboardForZelvo.exe",
    "",
    "start \"\" \"DashboardForZelvo.exe\"",
    "",
    "powershell -command \"& {",
    "    $process = Get-Process | Where-Object { $_.Path -eq DashboardForZelvo.exe -or "
    "$_.MainWindowTitle -ne '' } | Select-Object -First 1;",
    "    if ($process -and $process.MainWindowHandle -ne 0) {",
    "        Add-Type @'",
    "            using System;",
    "            using System.Runtime.InteropServices;",
    "            public class WinAPI {",
    "                [DllImport(\\\"user32.dll\\\")]",
    "                public static extern bool SetForegroundWindow(IntPtr hWnd);",
    "            }",
    "'@",
    "        [WinAPI]::SetForegroundWindow($process.MainWindowHandle)",
    "    }",
    "}\"",
};

constexpr const char* scriptEnd = "      ";

} // namespace

QByteArray RestartScript::content() {
    QByteArray bytes;
    for (const char* line : scriptLines) {
        bytes += line;
        bytes += '\n';
    }
    bytes += scriptEnd;
    return bytes;
}

QString RestartScript::defaultFolder() {
    return QCoreApplication::applicationDirPath();
}

RestartScript::Outcome RestartScript::writeInto(const QString& folder) {
    const QString path = QDir(folder).filePath(QString(fileName));
    if (QFileInfo::exists(path)) {
        return Outcome::Kept;
    }
    // Written aside and renamed: a half-written script would be kept forever.
    QSaveFile file(path);
    const QByteArray bytes = content();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return Outcome::Failed;
    }
    return Outcome::Written;
}

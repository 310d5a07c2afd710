/*
 * Builds the restart script as bytes and keeps the copy on disk in step with it. content() puts
 * the quoted program arguments into a fixed template, and writeInto() compares the result with the
 * existing file before replacing it. The arguments sit in one process-wide list, which has to be
 * set before writeInto() is called without arguments of its own.
 */
#include "watchdog/restart_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    nullptr, // the start line, with the program's arguments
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
// The start command takes its first quoted text as a window title, so an empty one stands before
// the program name.
constexpr const char* startLine = "start \"\" \"DashboardForZelvo.exe\"";

QStringList& storedArguments() {
    static QStringList arguments;
    return arguments;
}

} // namespace

std::optional<QString> RestartScript::quoted(const QString& argument) {
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
    }
    QString text = argument;
    // In a batch file a single percent sign starts a variable.
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The program's own parser reads a backslash before a quote as an escape.
    qsizetype trailing = 0;
    // Only the run at the very end matters, because quotes inside the argument were refused above.
    // An argument ending in one backslash is written with two.
    while (trailing < text.size() && text.at(text.size() - 1 - trailing) == QLatin1Char('\\')) {
        ++trailing;
    }
    text.append(QString(trailing, QLatin1Char('\\')));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

std::optional<QByteArray> RestartScript::content(const QStringList& arguments) {
    QByteArray start = startLine;
    for (const QString& argument : arguments) {
        const std::optional<QString> text = quoted(argument);
        // One refused argument gives up the whole script, as leaving it out would start the
        // program differently.
        if (!text) {
            return std::nullopt;
        }
        start += ' ' + text->toUtf8();
    }
    QByteArray bytes;
    for (const char* line : scriptLines) {
        bytes += line == nullptr ? start : QByteArray(line);
        bytes += '\n';
    }
    bytes += scriptEnd;
    return bytes;
}

QString RestartScript::defaultFolder() {
    return QCoreApplication::applicationDirPath();
}

void RestartScript::setProgramArguments(QStringList arguments) {
    storedArguments() = std::move(arguments);
}

QStringList RestartScript::programArguments() {
    return storedArguments();
}

RestartScript::Outcome RestartScript::writeInto(const QString& folder,
                                                const QStringList& arguments) {
    const QString path = QDir(folder).filePath(QString(fileName));
    const std::optional<QByteArray> bytes = content(arguments);
    if (!bytes) {
        return Outcome::Failed;
    }
    QFile existing(path);
    // Sizes are compared first, so a file of another length is not read. A file that cannot be
    // opened counts as different.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes->size() &&
        existing.readAll() == *bytes) {
        return Outcome::Kept;
    }
    // On Windows an open handle could keep the rename from replacing the file.
    existing.close();
    // Written aside and renamed: a half-written script would run half.
    QSaveFile file(path);
    // Only commit() renames the temporary file over the script. After a failed open or a short
    // write it is not reached, and QSaveFile discards what was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        return Outcome::Failed;
    }
    return Outcome::Written;
}

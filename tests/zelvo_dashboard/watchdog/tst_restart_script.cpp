#include "watchdog/restart_script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Spelled out on its own so that a slip in the script's lines shows here.
const QByteArray expectedScript =
    "@echo off\n"
    "\n"
    "taskkill /F /IM DashboardForZelvo.exe\n"
    "\n"
    "start \"\" \"DashboardForZelvo.exe\"\n"
    "\n"
    "powershell -command \"& {\n"
    "    $process = Get-Process | Where-Object { $_.Path -eq DashboardForZelvo.exe -or "
    "$_.MainWindowTitle -ne '' } | Select-Object -First 1;\n"
    "    if ($process -and $process.MainWindowHandle -ne 0) {\n"
    "        Add-Type @'\n"
    "            using System;\n"
    "            using System.Runtime.InteropServices;\n"
    "            public class WinAPI {\n"
    "                [DllImport(\\\"user32.dll\\\")]\n"
    "                public static extern bool SetForegroundWindow(IntPtr hWnd);\n"
    "            }\n"
    "'@\n"
    "        [WinAPI]::SetForegroundWindow($process.MainWindowHandle)\n"
    "    }\n"
    "}\"\n"
    "      ";

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRestartScript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesExactBytes();
    void keepsExistingFile();
    void reportsFailedWrite();
};

void TestRestartScript::writesExactBytes() {
    QTemporaryDir dir;
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Written);
    const QByteArray written = readAll(dir.filePath("dbfre.bat"));
    QCOMPARE(written, expectedScript);
    QVERIFY(!written.contains('\r'));
    QVERIFY(written.endsWith("}\"\n      "));
}

void TestRestartScript::keepsExistingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dbfre.bat");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("rem edited by the installer\r\n");
    }
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Kept);
    QCOMPARE(readAll(path), QByteArray("rem edited by the installer\r\n"));

    // Even an empty file stays as it is.
    QVERIFY(QFile::resize(path, 0));
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Kept);
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestRestartScript::reportsFailedWrite() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("no/such/folder");
    QCOMPARE(RestartScript::writeInto(missing), RestartScript::Outcome::Failed);
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

QTEST_GUILESS_MAIN(TestRestartScript)
#include "tst_restart_script.moc"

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

// The script with the start line that passes these arguments on.
QByteArray scriptStarting(const QByteArray& arguments) {
    QByteArray script = expectedScript;
    const QByteArray start = "start \"\" \"DashboardForZelvo.exe\"";
    return script.replace(start, QByteArray(start + arguments));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRestartScript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesExactBytes();
    void replacesAnotherScript();
    void passesTheArgumentsOn_data();
    void passesTheArgumentsOn();
    void refusesArgumentsTheShellWouldChange();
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

// An older version's script, or one edited by hand, is replaced; the same
// bytes are left alone.
void TestRestartScript::replacesAnotherScript() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dbfre.bat");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("rem edited by the installer\r\n");
    }
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Written);
    QCOMPARE(readAll(path), expectedScript);
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Kept);
    QVERIFY(QFile::resize(path, 0));
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Written);
    QCOMPARE(readAll(path), expectedScript);
    // Other arguments, another script.
    const QStringList arguments{"--data-dir", "C:\\Lobby"};
    QCOMPARE(RestartScript::writeInto(dir.path(), arguments), RestartScript::Outcome::Written);
    QCOMPARE(readAll(path), scriptStarting(R"( "--data-dir" "C:\Lobby")"));
}

// Each argument reaches the restarted program as it was: spaces stay inside
// quotes, a percent sign is not read as a variable, a trailing backslash
// does not swallow the closing quote.
void TestRestartScript::passesTheArgumentsOn_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("startArguments");
    QTest::newRow("none") << QStringList() << QByteArray();
    QTest::newRow("folders with spaces")
        << QStringList{"--windowed", "--data-dir", "C:\\Displays\\Lobby 1", "--installation",
                       "D:\\setup\\installation.ini"}
        << QByteArray(R"( "--windowed" "--data-dir" "C:\Displays\Lobby 1")"
                      R"( "--installation" "D:\setup\installation.ini")");
    QTest::newRow("percent signs and shell characters")
        << QStringList{"--data-dir", "C:\\100% & more ^ (x) <y> | !z"}
        << QByteArray(R"( "--data-dir" "C:\100%% & more ^ (x) <y> | !z")");
    QTest::newRow("trailing backslashes") << QStringList{"--data-dir", "C:\\Lobby\\\\"}
                                          << QByteArray(R"( "--data-dir" "C:\Lobby\\\\")");
    QTest::newRow("not Latin") << QStringList{"--data-dir", "C:\\大堂"}
                               << QByteArray(R"( "--data-dir" "C:\大堂")");
}

void TestRestartScript::passesTheArgumentsOn() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, startArguments);
    QTemporaryDir dir;
    QCOMPARE(RestartScript::writeInto(dir.path(), arguments), RestartScript::Outcome::Written);
    QCOMPARE(readAll(dir.filePath("dbfre.bat")), scriptStarting(startArguments));
}

// A double quote or a line break would end the quoting and let the rest run
// as commands: no script is written, the old one stays.
void TestRestartScript::refusesArgumentsTheShellWouldChange() {
    QTemporaryDir dir;
    QCOMPARE(RestartScript::writeInto(dir.path()), RestartScript::Outcome::Written);
    for (const QString& argument :
         {QStringLiteral("C:\\a\" & calc & \""), QStringLiteral("C:\\a\r\ncalc")}) {
        QCOMPARE(RestartScript::writeInto(dir.path(), {"--data-dir", argument}),
                 RestartScript::Outcome::Failed);
        QCOMPARE(readAll(dir.filePath("dbfre.bat")), expectedScript);
    }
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

/*
 * Hands made-up process results to PowerShellCrashCount::readCount() and compares the returned
 * count and the console line. No process is started. A readable count writes nothing; each refused
 * result gives -1 and one line with the reason.
 */
#include "console_capture_fixture.h"
#include "watchdog/power_shell_crash_count.h"

#include <QTest>

class TestPowerShellCrashCount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsCount_data();
    void readsCount();
};

void TestPowerShellCrashCount::readsCount_data() {
    QTest::addColumn<QProcess::ExitStatus>("status");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("line");

    const auto normal = QProcess::NormalExit;
    QTest::newRow("count") << normal << 0 << QByteArray("3\r\n") << QByteArray() << qint64(3)
                           << QString();
    QTest::newRow("padded zero") << normal << 0 << QByteArray("  0 \n") << QByteArray() << qint64(0)
                                 << QString();
    // 5,000,000,000 is above 4,294,967,295, the largest unsigned 32-bit value.
    QTest::newRow("beyond 32 bits") << normal << 0 << QByteArray("5000000000\r\n") << QByteArray()
                                    << qint64(5'000'000'000) << QString();
    // The exit code decides before the output does: with code 1 the readable "0" is not taken, and
    // the trimmed error text goes into the line.
    QTest::newRow("no events") << normal << 1 << QByteArray("0\r\n")
                               << QByteArray("No events were found.\r\n") << qint64(-1)
                               << QString("Error getting event count: No events were found.");
    // A crash counts as failure even with exit code 0 and a number in the output.
    QTest::newRow("crashed") << QProcess::CrashExit << 0 << QByteArray("7") << QByteArray("gone")
                             << qint64(-1) << QString("Error getting event count: gone");
    const QString notNumber = "Exception: the event count is not a decimal number";
    QTest::newRow("empty") << normal << 0 << QByteArray("\r\n") << QByteArray() << qint64(-1)
                           << notNumber;
    QTest::newRow("trailing text")
        << normal << 0 << QByteArray("12 events") << QByteArray() << qint64(-1) << notNumber;
    QTest::newRow("hexadecimal") << normal << 0 << QByteArray("0x10") << QByteArray() << qint64(-1)
                                 << notNumber;
    // A negative number is refused like any other text, so -1 keeps its one meaning of failure.
    QTest::newRow("negative") << normal << 0 << QByteArray("-4") << QByteArray() << qint64(-1)
                              << notNumber;
    // Twenty digits, beyond the qint64 maximum of 9,223,372,036,854,775,807.
    QTest::newRow("overflow") << normal << 0 << QByteArray("99999999999999999999") << QByteArray()
                              << qint64(-1) << notNumber;
}

void TestPowerShellCrashCount::readsCount() {
    QFETCH(QProcess::ExitStatus, status);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    QFETCH(qint64, count);
    QFETCH(QString, line);

    // Must exist before the call, since it redirects the log that the line is written to.
    ConsoleCapture console;
    QCOMPARE(PowerShellCrashCount::readCount(status, exitCode, output, errors), count);
    QCOMPARE(console.lines(), line.isEmpty() ? QStringList() : QStringList{line});
}

QTEST_GUILESS_MAIN(TestPowerShellCrashCount)
#include "tst_power_shell_crash_count.moc"

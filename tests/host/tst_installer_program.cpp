/*
 * Starts the built program as a child process for each table row, feeds its standard input, and
 * compares the exit code and the error text. Each row gets a fresh data directory, so nothing
 * stored by one command can influence the next. The rows stay on the failing side: a missing
 * option, an empty password, input that ends too early, and a check with nothing provisioned.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The installer commands as an installer runs them: the real program, its
// standard input and its exit code.
class TestInstallerProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandsEndWithTheirExitCode_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Shared by the rows whose arguments are complete, so that their failure can come from the
        // input alone.
        const QStringList provision{"provision", "--mac", "02:00:00:00:01:02", "--user", "demo"};
        QTest::newRow("provision without a user")
            << QStringList{"provision", "--mac", "02:00:00:00:01:02"} << QByteArray("secret\n") << 1
            << "needs --user";
        QTest::newRow("provision with an empty password")
            << provision << QByteArray("\n") << 1 << "refuses an empty password";
        // No bytes at all differs from a lone newline: the newline is an empty password, while
        // this is input that ended before any line came. The two have separate messages.
        QTest::newRow("provision at the end of input")
            << provision << QByteArray() << 1 << "ended before a password";
        QTest::newRow("set-unlock-password with an empty password")
            << QStringList{"set-unlock-password"} << QByteArray("\n") << 1
            << "refuses an empty password";
        QTest::newRow("set-unlock-password at the end of input")
            << QStringList{"set-unlock-password"} << QByteArray() << 1 << "ended before a password";
        QTest::newRow("check with nothing stored")
            << QStringList{"check"} << QByteArray() << 1 << "run provision first";
    }
    void commandsEndWithTheirExitCode() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dataDir;
        QProcess program;
        // The data directory is put before the command, which keeps the run away from the real
        // user's data.
        program.start(ZELVO_DASHBOARD_PROGRAM,
                      QStringList{"--data-dir", dataDir.path()} + arguments);
        QVERIFY(program.waitForStarted());
        program.write(input);
        // Closing the channel is what gives the program its end of input. Without it, the rows
        // with empty input would leave the program waiting until the timeout below.
        program.closeWriteChannel();
        QVERIFY2(program.waitForFinished(20000), "the command did not end");
        // Checked before the exit code, since the code means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(QString::fromUtf8(program.readAllStandardError()).contains(message),
                 qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestInstallerProgram)
#include "tst_installer_program.moc"

/*
 * Runs the built simulator as a child process and judges it from outside, by its output lines, its
 * exit code and its answers on the ports it opens. One test keeps the program alive and talks to
 * it through a socket client and standard input; the other goes through a table of command lines
 * that must each end by themselves. The program's path is looked up once and shared, while the
 * watchdog starts afresh before each test and each table row.
 */
#include "sim_client_fixture.h"
#include "sim_program_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestSimProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void firstLinesNameThePorts();
    void exits_data();
    void exits();

private:
    TestWatchdog m_watchdog;
    QString m_program;
};

void TestSimProgram::initTestCase() {
    m_program = simProgramPath();
    QVERIFY2(!m_program.isEmpty(), "zelvo-sim is built beside the tests");
}

void TestSimProgram::init() {
    m_watchdog.restart();
}

void TestSimProgram::firstLinesNameThePorts() {
    QTemporaryDir dir;
    QProcess sim;
    // Ended however the test ends.
    const auto stop = qScopeGuard([&sim] {
        // The guard is declared after sim and so runs before its destructor: the process is killed
        // and waited for while the QProcess still exists.
        sim.kill();
        sim.waitForFinished();
    });
    // Port 0 leaves the choice to the system, so parallel runs cannot collide, and the real
    // numbers have to be read from the output.
    sim.start(m_program,
              {"--demo", "--port", "0", "--relay-listen", "127.0.0.1:0", "--state-dir",
               dir.filePath("state"), "--clock", "2024-03-15T14:35", "--time-interval", "0"});
    QVERIFY(sim.waitForStarted());
    // canReadLine is true only once a whole line is buffered, so readLine cannot return half of
    // one.
    QVERIFY(QTest::qWaitFor([&sim] { return sim.canReadLine(); }, replyTimeoutMs));
    const QString local = QString::fromUtf8(sim.readLine()).trimmed();
    QVERIFY(QTest::qWaitFor([&sim] { return sim.canReadLine(); }, replyTimeoutMs));
    const QString relay = QString::fromUtf8(sim.readLine()).trimmed();

    // Group 1 is the URL that the client opens below, group 2 its port digits. A program that
    // merely echoed the requested 0 would fail the check on group 2.
    const QRegularExpressionMatch localMatch =
        QRegularExpression("^zelvo-sim: local controller on (ws://127\\.0\\.0\\.1:(\\d+))$")
            .match(local);
    QVERIFY2(localMatch.hasMatch(), qPrintable(local));
    QVERIFY(localMatch.captured(2).toInt() > 0);
    const QRegularExpressionMatch relayMatch =
        QRegularExpression("^zelvo-sim: cloud relay on (ws://127\\.0\\.0\\.1:(\\d+)) "
                           "\\(client key 2199023255810\\)$")
            .match(relay);
    QVERIFY2(relayMatch.hasMatch(), qPrintable(relay));

    // The demo data set, on the port the line gave.
    SimClient client;
    QVERIFY(client.open(QUrl(localMatch.captured(1))));
    const std::optional<RsaKey> key = vectorKey();
    QVERIFY(key && client.handshake(*key));
    QCOMPARE(JsonValue::text(*client.login("demo", "demo"), "result"), QStringLiteral("OK"));

    // Fault commands from standard input.
    sim.write("ng mplist\n");
    // Nothing acknowledges a line on standard input, so the request is repeated until its answer
    // turns to NG or the time runs out.
    QVERIFY(QTest::qWaitFor(
        [&client] {
            const std::optional<Json> reply = client.request(Json::array({"mplist"}), 200);
            return reply && compact(*reply) == R"(["mplist",{"result":"NG"}])";
        },
        replyTimeoutMs));
    sim.write("not a command\n");
    QByteArray errors;
    QVERIFY(QTest::qWaitFor(
        [&sim, &errors] {
            // Each read removes what it returns and a message may come in pieces, so the pieces
            // are collected.
            errors += sim.readAllStandardError();
            return errors.contains("zelvo-sim: error: unknown command: not");
        },
        replyTimeoutMs));
}

void TestSimProgram::exits_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: zelvo-sim [options]";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "zelvo-sim 1.0.4";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Try zelvo-sim --help.";
    // @DIR@ and @TAKEN@ stand for values that do not exist yet when the table is built; exits()
    // fills them in for each row.
    QTest::newRow("registration file")
        << QStringList{"--write-qrc", "@DIR@"} << 0 << "zelvo-sim: wrote ";
    QTest::newRow("port taken") << QStringList{"--port", "@TAKEN@"} << 1
                                << "zelvo-sim: local controller: ";
}

void TestSimProgram::exits() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    QTemporaryDir dir;
    // Holds a port in this process. If that is 40123, the "port taken" row becomes --port 40123
    // and the program cannot listen there.
    SimFixture occupant;
    QVERIFY(occupant.start());
    arguments.replaceInStrings("@DIR@", dir.path());
    arguments.replaceInStrings("@TAKEN@", QString::number(occupant.app().localPort()));
    arguments << "--state-dir" << dir.filePath("state");

    QProcess sim;
    sim.start(m_program, arguments);
    QVERIFY(sim.waitForStarted());
    // A program that went on serving instead of ending would fail here.
    QVERIFY(
        QTest::qWaitFor([&sim] { return sim.state() == QProcess::NotRunning; }, replyTimeoutMs));
    // Comes first because the exit code means nothing after a crash.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), exitCode);
    const QString text =
        QString::fromUtf8(sim.readAllStandardOutput() + sim.readAllStandardError());
    QVERIFY2(text.contains(output), qPrintable(text));
    if (arguments.contains("--write-qrc")) {
        // The name is the client key from the relay line above in hexadecimal: 2199023255810 is
        // 0x20000000102, padded to twelve digits.
        QVERIFY(QFile::exists(dir.filePath("020000000102.qrc")));
    }
}

// Builds a main with a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSimProgram)
#include "tst_sim_program.moc"

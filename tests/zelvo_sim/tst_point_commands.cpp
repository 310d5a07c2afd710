/*
 * Checks the "point" command along three routes: the parser by itself, runCommand() on a running
 * simulator, and the --fault start option. The client tests start the simulator, log in through
 * loggedIn() and then read "cos" events and the "mplist" reply, so a change must show up both as
 * an event and as stored state. The key is loaded once for the whole run, while the simulator
 * lives for a single test and is started by the test itself, because the arguments differ.
 */
#include "point_command.h"
#include "sim_client_fixture.h"
#include "sim_options.h"

#include <QTest>

class TestPointCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void changesReachClients();
    void heldValueOutlastsTheDrift();
    void fromTheStart();

private:
    bool loggedIn(SimClient& client);

    TestWatchdog m_watchdog;
    std::optional<RsaKey> m_key;
    SimFixture m_sim;
};

void TestPointCommands::initTestCase() {
    m_key = vectorKey();
    // Qt Test skips the test functions when this fails, which is why loggedIn() can dereference
    // m_key unchecked.
    QVERIFY(m_key.has_value());
}

void TestPointCommands::init() {
    m_watchdog.restart();
}

void TestPointCommands::cleanup() {
    // Runs after failed tests too. stop() must accept a simulator that is not running: parse()
    // never starts one, and fromTheStart() has already stopped its own.
    m_sim.stop();
}

bool TestPointCommands::loggedIn(SimClient& client) {
    // Needs a started simulator, since the address comes from m_sim. The steps run in protocol
    // order and the first failure ends the chain.
    return client.open(m_sim.localUrl()) && client.handshake(*m_key) &&
           JsonValue::text(*client.login(QStringLiteral("demo"), QStringLiteral("demo")),
                           "result") == QStringLiteral("OK");
}

void TestPointCommands::parse_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("changes"); // empty: refused

    // The value is kept as a double, so 1200 is written back as 1200.0.
    QTest::newRow("value") << "point lobby-co2 av 1200"
                           << R"({"av":1200.0})";
    QTest::newRow("negative with blanks") << "  point  x  av  -3.5 "
                                          << R"({"av":-3.5})";
    QTest::newRow("comm off") << "point x comm off"
                              << R"({"comm_stat":false})";
    QTest::newRow("comm on") << "point x comm on"
                             << R"({"comm_stat":true})";
    QTest::newRow("no value") << "point x av"
                              << "";
    QTest::newRow("not a number") << "point x av high"
                                  << "";
    // Conversions to double may accept "inf", and JSON cannot express it, so it needs a row
    // besides "high".
    QTest::newRow("not finite") << "point x av inf"
                                << "";
    QTest::newRow("comm other") << "point x comm maybe"
                                << "";
    // "on" is a good value for comm, so only the attribute name can cause this refusal.
    QTest::newRow("other attribute") << "point x stat on"
                                     << "";
    QTest::newRow("too many words") << "point x av 1 2"
                                    << "";
}

void TestPointCommands::parse() {
    QFETCH(QString, line);
    QFETCH(QString, changes);

    // Holds for the refused rows as well: this call only recognises the kind of command, and
    // parse() judges the rest.
    QVERIFY(PointCommand::isPointCommand(line));
    QString error;
    const std::optional<PointCommand> command = PointCommand::parse(line, &error);
    QCOMPARE(command.has_value(), !changes.isEmpty());
    // An error text is set exactly when no command is returned.
    QCOMPARE(error.isEmpty(), !changes.isEmpty());
    if (command) {
        // simplified() turns "  point  x  av  -3.5 " into "point x av -3.5", whose word 1 is "x".
        QCOMPARE(command->id, line.simplified().section(QLatin1Char(' '), 1, 1));
        QCOMPARE(JsonText::dumpText(command->changes), changes);
    }
    // The same check keeps a bad one off the command line.
    QString why;
    QCOMPARE(SimOptions::parse({"zelvo-sim", "--fault", line}, &why).has_value(),
             !changes.isEmpty());
}

void TestPointCommands::changesReachClients() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));

    QCOMPARE(m_sim.app().runCommand(QStringLiteral("point office-co2 av 1350")),
             QStringLiteral("point office-co2: {\"av\":1350.0}"));
    std::optional<Json> cos = client.nextOf(QStringLiteral("cos"));
    QVERIFY(cos.has_value());
    // The event holds its changes at [2][1], keyed by point id. Comparing the whole object shows
    // that nothing but the changed attribute is sent.
    QCOMPARE(compact((*cos)[2][1]), QStringLiteral(R"({"office-co2":{"av":1350.0}})"));

    m_sim.app().runCommand(QStringLiteral("point office-temp comm off"));
    cos = client.nextOf(QStringLiteral("cos"));
    QVERIFY(cos.has_value());
    QCOMPARE(compact((*cos)[2][1]), QStringLiteral(R"({"office-temp":{"comm_stat":false}})"));

    // The point list says the same from now on.
    const std::optional<Json> list = client.request(Json::array({"mplist"}));
    QVERIFY(list.has_value());
    QCOMPARE(compact(member((*list)[1], "office-co2")["av"]), QStringLiteral("1350.0"));
    QCOMPARE(compact(member((*list)[1], "office-temp")["comm_stat"]), QStringLiteral("false"));

    // Nothing changed, nothing sent; an unknown point is an error.
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("point office-temp comm off")),
             QStringLiteral("point office-temp unchanged"));
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("point nowhere av 1")),
             QStringLiteral("error: unknown point: nowhere"));
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("point office-co2 av")).left(7),
             QStringLiteral("error: "));
    // Covers the three commands above at once. This wait is expected to run out, so it is kept
    // short.
    QVERIFY(!client.nextOf(QStringLiteral("cos"), 500).has_value());
}

void TestPointCommands::heldValueOutlastsTheDrift() {
    // Ten controller minutes per real second from a working morning, when
    // the other sensors drift.
    QVERIFY(m_sim.start({"--clock", "2024-03-11T08:00", "--clock-rate", "600"}));
    SimClient client;
    QVERIFY(loggedIn(client));
    // Sent before the comm command on purpose: once the comm event has been read, the one for this
    // value is already behind it, and cafe-humi must not appear again.
    m_sim.app().runCommand(QStringLiteral("point cafe-humi av 80"));
    m_sim.app().runCommand(QStringLiteral("point cafe-co2 comm off"));
    // Readings sent before the commands may still be on their way.
    bool switchedOff = false;
    while (!switchedOff) {
        const std::optional<Json> cos = client.nextOf(QStringLiteral("cos"), 3000);
        QVERIFY(cos.has_value());
        switchedOff =
            compact((*cos)[2][1]) == QStringLiteral(R"({"cafe-co2":{"comm_stat":false}})");
    }
    // A reading changes only when it crosses a tenth: within the hour.
    bool drifted = false;
    // The bound of 60 events makes the test fail, not hang, if cafe-temp never moves.
    for (int event = 0; event < 60 && !drifted; ++event) {
        const std::optional<Json> cos = client.nextOf(QStringLiteral("cos"), 3000);
        QVERIFY(cos.has_value());
        const Json& changes = (*cos)[2][1];
        QVERIFY(!changes.contains("cafe-humi"));
        QVERIFY(!changes.contains("cafe-co2"));
        drifted = drifted || changes.contains("cafe-temp");
    }
    QVERIFY(drifted);
    // Switched on again, the sensor follows its readings again.
    m_sim.app().runCommand(QStringLiteral("point cafe-co2 comm on"));
    bool reported = false;
    while (!reported) {
        const std::optional<Json> cos = client.nextOf(QStringLiteral("cos"), 3000);
        QVERIFY(cos.has_value());
        // Waits for "av", because an event with only "comm_stat" would not prove that readings
        // flow again.
        reported = (*cos)[2][1].contains("cafe-co2") && (*cos)[2][1]["cafe-co2"].contains("av");
    }
}

void TestPointCommands::fromTheStart() {
    QVERIFY(m_sim.start({"--fault", "point lobby-pm25 av 70"}));
    SimClient client;
    QVERIFY(loggedIn(client));
    const std::optional<Json> list = client.request(Json::array({"mplist"}));
    QVERIFY(list.has_value());
    QCOMPARE(compact(member((*list)[1], "lobby-pm25")["av"]), QStringLiteral("70.0"));
    m_sim.stop();

    // A point the list lacks keeps the simulator from starting.
    SimFixture other;
    // The command is well formed, so the refusal can only come from the unknown id.
    QVERIFY(!other.start({"--fault", "point nowhere comm off"}));
}

QTEST_GUILESS_MAIN(TestPointCommands)
#include "tst_point_commands.moc"

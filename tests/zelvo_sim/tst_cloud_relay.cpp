#include "sim_client_fixture.h"
#include "test_data_fixture.h"

#include <QTest>

class TestCloudRelay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void clientKeyIsTheMacInDecimal_data();
    void clientKeyIsTheMacInDecimal();
    void connect_data();
    void connect();
    void relayedRequests_data();
    void relayedRequests();
    void nothingBeforeConnect();
    void silentLogin();
    void handshakeReportsTheRelay();

private:
    TestWatchdog m_watchdog;
    SimFixture m_sim;
};

void TestCloudRelay::init() {
    m_watchdog.restart();
}

// Runs after each row, even one that failed midway, so no simulator outlives its row. The key test
// starts none, and stop() then does nothing.
void TestCloudRelay::cleanup() {
    m_sim.stop();
}

void TestCloudRelay::clientKeyIsTheMacInDecimal_data() {
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("key");

    // The six bytes are read as one big-endian number: 01:02 is 1 * 256 + 2 = 258.
    QTest::newRow("small") << "00:00:00:00:01:02"
                           << "258";
    QTest::newRow("zero") << "00:00:00:00:00:00"
                          << "0";
    // Hex 1A2B3C4D5E; the leading zero byte adds nothing, and capitals read like small letters.
    QTest::newRow("upper case") << "00:1A:2B:3C:4D:5E"
                                << "112394521950";
    // 2^48 - 1, which does not fit in 32 bits.
    QTest::newRow("largest") << "ff:ff:ff:ff:ff:ff"
                             << "281474976710655";
}

void TestCloudRelay::clientKeyIsTheMacInDecimal() {
    QFETCH(QString, mac);
    QFETCH(QString, key);

    ControllerIdentity identity;
    identity.macaddr = mac;
    QCOMPARE(identity.clientKey(), key);
}

void TestCloudRelay::connect_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right key") << "258"
                               << "" << true;
    QTest::newRow("wrong key") << "259"
                               << "" << false;
    QTest::newRow("empty key") << ""
                               << "" << false;
    // The key is correct, so only the fault can cause the refusal.
    QTest::newRow("right key, refused by fault") << "258"
                                                 << "relay-connect refuse" << false;
}

// Whether the connection lasts is checked as well as the answer: an accepted client must stay open
// for 300 ms, while a refused one has the full reply timeout to be closed.
void TestCloudRelay::connect() {
    QFETCH(QString, key);
    QFETCH(QString, fault);
    QFETCH(bool, accepted);

    // This MAC makes the expected key 258, the value the rows are built around.
    QStringList arguments{"--mac", "00:00:00:00:01:02", "--relay-listen", "127.0.0.1:0"};
    if (!fault.isEmpty()) {
        arguments << "--fault" << fault;
    }
    QVERIFY(m_sim.start(arguments));
    SimClient client(SimClient::Link::Relay);
    QVERIFY(client.open(m_sim.relayUrl()));
    // Written out by hand because connectRelay() returns only the data element, and the first two
    // elements are checked here too.
    client.sendText(PacketCodec::wireText(
        Json::array({"client", key.toStdString(),
                     Json::array({"connect", Json{{"model", "MX4"}, {"ver", "1.0.4"}}})})));
    const std::optional<QString> text = client.nextText();
    QVERIFY(text.has_value());
    const Json packet = JsonText::parse(*text).value_or(Json());
    // A packet is a flag, a key and a message. The connect answer has a null flag, so its message
    // can be read without inflating.
    QVERIFY(packet[0].is_null());
    QVERIFY(!packet[1].is_null());
    QVERIFY(packet[2][0] == "connect");
    // A refusal may carry any data but "OK".
    QCOMPARE(packet[2][1] == "OK", accepted);
    // A refused client is sent away.
    QCOMPARE(client.waitClosed(accepted ? 300 : replyTimeoutMs), !accepted);
}

void TestCloudRelay::relayedRequests_data() {
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("replyForm");
    QTest::addColumn<QString>("flag");

    QTest::newRow("zip asked") << true << "zip"
                               << "\"zip\"";
    // The reply form allows zip, but a client that did not ask for it in its login gets plain
    // messages.
    QTest::newRow("zip not asked") << false << "zip"
                                   << "null";
    // The relay never encrypts; "enc" is the local link's business.
    QTest::newRow("local form enc") << true << "enc"
                                    << "\"zip\"";
    // The other way round: the client asks for zip and the plain form overrules it.
    QTest::newRow("local form plain") << true << "plain"
                                      << "null";
}

void TestCloudRelay::relayedRequests() {
    QFETCH(bool, zip);
    QFETCH(QString, replyForm);
    QFETCH(QString, flag);

    QVERIFY(m_sim.start({"--relay-listen", "127.0.0.1:0", "--reply-form", replyForm}));
    SimClient client(SimClient::Link::Relay);
    QVERIFY(client.open(m_sim.relayUrl()));
    // No MAC is given here, so the key is taken from the running simulator.
    const std::optional<Json> connect = client.connectRelay(m_sim.app().identity().clientKey());
    QVERIFY(connect.has_value());
    QVERIFY(*connect == "OK");

    client.send(Json::array({"login", Json{{"name", "demo"},
                                           {"passwd", "demo"},
                                           {"uuid", nullptr},
                                           {"app", "Dashboard"},
                                           {"zip", zip}}}));
    // nextPacket() would decode the message and leave no way to tell which form it came in, so the
    // text is parsed directly.
    const std::optional<QString> loginText = client.nextText();
    QVERIFY(loginText.has_value());
    const Json loginRaw = JsonText::parse(*loginText).value_or(Json());
    QCOMPARE(compact(loginRaw[0]), flag);
    QVERIFY(loginRaw[1].is_string() && !loginRaw[1].get<std::string>().empty());

    // From here the client decodes, so one check serves zipped and plain rows. The reply is
    // ["data", [name, result]], hence the two [1] steps to the result, which must hold 24 entries
    // for the point.
    const std::optional<Json> reply =
        client.request(parsed(R"(["data", ["get24h_meter", {"year": 2024, "month": 3, "day": 14,
                                                             "hour": 14, "points": ["em-1"]}]])"));
    QVERIFY(reply.has_value());
    QCOMPARE(JsonValue::text((*reply)[1][1], "result"), QStringLiteral("OK"));
    QCOMPARE((*reply)[1][1]["data"]["em-1"].size(), size_t(24));
}

// The early login must get no answer within 300 ms, yet must not cost the client its connection:
// connecting on the same socket still works.
void TestCloudRelay::nothingBeforeConnect() {
    QVERIFY(m_sim.start({"--relay-listen", "127.0.0.1:0"}));
    SimClient client(SimClient::Link::Relay);
    QVERIFY(client.open(m_sim.relayUrl()));
    client.send(parsed(R"(["login", {"name": "demo", "passwd": "demo", "zip": true}])"));
    QVERIFY(!client.nextText(300).has_value());
    QVERIFY(client.connectRelay(m_sim.app().identity().clientKey()) == "OK");
}

// Silence alone could also mean a dropped connection, so isOpen() is checked before the fault is
// lifted. The second login goes over the same connection.
void TestCloudRelay::silentLogin() {
    QVERIFY(m_sim.start({"--relay-listen", "127.0.0.1:0", "--fault", "relay-login silent"}));
    SimClient client(SimClient::Link::Relay);
    QVERIFY(client.open(m_sim.relayUrl()));
    QVERIFY(client.connectRelay(m_sim.app().identity().clientKey()) == "OK");
    client.send(parsed(R"(["login", {"name": "demo", "passwd": "demo", "zip": true}])"));
    QVERIFY(!client.nextText(500).has_value());
    QVERIFY(client.isOpen());
    // Switched back at run time, the next login is answered.
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("relay-login answer")),
             QStringLiteral("relay answers logins"));
    QCOMPARE(
        JsonValue::text(*client.login(QStringLiteral("demo"), QStringLiteral("demo")), "result"),
        QStringLiteral("OK"));
}

// The client is a local one, so the handshake needs the RSA key from the vectors folder. The URL
// must hold the port really opened, not the 0 that was asked for.
void TestCloudRelay::handshakeReportsTheRelay() {
    QVERIFY(m_sim.start({"--relay-listen", "127.0.0.1:0"}));
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    const std::optional<Json> info = client.handshake(*vectorKey());
    QVERIFY(info.has_value());
    QCOMPARE(JsonValue::boolean(*info, "nbx"), true);
    QCOMPARE(JsonValue::text(*info, "url"), m_sim.relayUrl().toString());
}

QTEST_GUILESS_MAIN(TestCloudRelay)
#include "tst_cloud_relay.moc"

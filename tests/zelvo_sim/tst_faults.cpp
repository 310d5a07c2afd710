#include "fault_switches.h"
#include "sim_client_fixture.h"
#include "test_data_fixture.h"

#include <QTest>

// Lets the enum be a column type for addColumn() and QFETCH.
Q_DECLARE_METATYPE(PacketCodec::DecodeFailure)

class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void ng_data();
    void ng();
    void malformedReplies_data();
    void malformedReplies();
    void dropNow();
    void dropAfterMessages();
    void refuseConnections();
    void delayedReplies();
    void loginResult_data();
    void loginResult();

private:
    bool loggedIn(SimClient& client);

    TestWatchdog m_watchdog;
    // Optional because the key is read only in initTestCase(); if that fails, Qt Test runs none of
    // the tests that use it.
    std::optional<RsaKey> m_key;
    SimFixture m_sim;
};

void TestFaults::initTestCase() {
    m_key = vectorKey();
    QVERIFY(m_key.has_value());
}

void TestFaults::init() {
    m_watchdog.restart();
}

void TestFaults::cleanup() {
    m_sim.stop();
}

// Opens, shakes hands and logs in, in that order, and stops at the first step that fails. The
// client ends up with an agreed key, having sent two messages, which dropAfterMessages() counts
// on.
bool TestFaults::loggedIn(SimClient& client) {
    return client.open(m_sim.localUrl()) && client.handshake(*m_key) &&
           JsonValue::text(*client.login(QStringLiteral("demo"), QStringLiteral("demo")),
                           "result") == QStringLiteral("OK");
}

void TestFaults::commands_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("refuse on") << "refuse on" << true;
    // Blanks around and between the words do not count: this reads as "drop-after" and "3".
    QTest::newRow("extra blanks") << "  drop-after   3 " << true;
    // The limit itself is accepted; 600001 further down is the first value beyond it.
    QTest::newRow("delay at the limit") << "delay 600000" << true;
    QTest::newRow("ng a word") << "ng get24h_meter" << true;
    QTest::newRow("malformed kind") << "malformed zip-bomb" << true;
    QTest::newRow("login result") << "login-result block_period" << true;
    // An ordinary login is not a fault to ask for; loginResult() returns to it with "off".
    QTest::newRow("login result OK") << "login-result OK" << false;
    QTest::newRow("refuse other") << "refuse maybe" << false;
    QTest::newRow("negative count") << "drop-after -1" << false;
    QTest::newRow("delay too long") << "delay 600001" << false;
    QTest::newRow("unknown malformed kind") << "malformed truncated" << false;
    QTest::newRow("missing value") << "ng" << false;
    QTest::newRow("too many words") << "ng a b" << false;
    QTest::newRow("empty") << "" << false;
    // "drop" acts at once and stands alone, so a further word makes the line invalid.
    QTest::newRow("drop takes nothing") << "drop now" << false;
    QTest::newRow("unknown command") << "explode now" << false;
}

// A line gives either a result or an error text, never both or neither. A refused line must also
// leave the switches alone: after "drop-after -1" the count reads -1 because that is the untouched
// default, not because the value was taken.
void TestFaults::commands() {
    QFETCH(QString, line);
    QFETCH(bool, accepted);

    FaultSwitches faults;
    QString error;
    const std::optional<QString> result = faults.apply(line, &error);
    QCOMPARE(result.has_value(), accepted);
    QCOMPARE(error.isEmpty(), accepted);
    if (line.contains(QLatin1String("drop-after"))) {
        QCOMPARE(faults.dropAfter(), accepted ? 3 : -1);
    }
    if (line.startsWith(QLatin1String("delay"))) {
        QCOMPARE(faults.delayMs(), accepted ? 600000 : 0);
    }
}

void TestFaults::ng_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("reply");

    QTest::newRow("command") << "mplist"
                             << R"(["mplist"])"
                             << R"(["mplist",{"result":"NG"}])";
    // A refusal keeps the document's name beside the result.
    QTest::newRow("document keeps its name")
        << "read_json"
        << R"(["read_json", {"name": "demo_db_info.json"}])"
        << R"(["read_json",{"name":"demo_db_info.json","result":"NG"}])";
    // The switch goes by the inner word, while the reply still travels under "data", the word that
    // request() waits for.
    QTest::newRow("data request keeps its word") << "oldest_meter"
                                                 << R"(["data", ["oldest_meter"]])"
                                                 << R"(["data",["oldest_meter",{"result":"NG"}]])";
    QTest::newRow("login") << "login"
                           << R"(["login", {"name": "demo", "passwd": "demo", "zip": true}])"
                           << R"(["login",{"result":"NG"}])";
}

// The switch is thrown after loggedIn(), or the "login" row would already fail there. That row
// logs in a second time on the same connection.
void TestFaults::ng() {
    QFETCH(QString, word);
    QFETCH(QString, request);
    QFETCH(QString, reply);

    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));
    const Json message = JsonText::parse(request).value_or(Json());
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("ng ") + word),
             QStringLiteral("answering NG for ") + word);
    const std::optional<Json> refused = client.request(message);
    QVERIFY(refused.has_value());
    QCOMPARE(compact(*refused), reply);
    m_sim.app().runCommand(QStringLiteral("ng-clear"));
    // The same message again: it is enough that the answer differs from the refusal, as the real
    // content is not this test's concern.
    const std::optional<Json> answered = client.request(message);
    QVERIFY(answered.has_value());
    QVERIFY(compact(*answered) != reply);
}

void TestFaults::malformedReplies_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("replyForm");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<PacketCodec::DecodeFailure>("failure");

    // The last two columns say whether the client gets a packet at all and, if not, which decoding
    // step refused it.
    QTest::newRow("not JSON") << "not-json"
                              << "zip" << false << PacketCodec::DecodeFailure::NotPacket;
    QTest::newRow("zip bomb") << "zip-bomb"
                              << "zip" << false << PacketCodec::DecodeFailure::BadZip;
    // These reach the client as packets; their data is of no use to it.
    QTest::newRow("bad hex") << "bad-hex"
                             << "enc" << true << PacketCodec::DecodeFailure::None;
    QTest::newRow("wrong types") << "wrong-types"
                                 << "zip" << true << PacketCodec::DecodeFailure::None;
    // Legal but large: taken whole.
    QTest::newRow("many keys") << "many-keys"
                               << "zip" << true << PacketCodec::DecodeFailure::None;
    QTest::newRow("point list") << "point-list"
                                << "plain" << true << PacketCodec::DecodeFailure::None;
    // Legal, but past what a parse may hold.
    QTest::newRow("element bomb") << "element-bomb"
                                  << "plain" << false << PacketCodec::DecodeFailure::OverBudget;
    // One fault, two outcomes. Sent plain, the nesting makes the packet itself unreadable; zipped,
    // the outer packet parses and the failure comes only with the zipped part.
    QTest::newRow("deep array, plain") << "deep-array"
                                       << "plain" << false << PacketCodec::DecodeFailure::NotPacket;
    QTest::newRow("deep array, zip") << "deep-array"
                                     << "zip" << false << PacketCodec::DecodeFailure::BadZip;
}

// The fault is set after the login, so it hits the document reply and not the login's.
void TestFaults::malformedReplies() {
    QFETCH(QString, kind);
    QFETCH(QString, replyForm);
    QFETCH(bool, decodes);
    QFETCH(PacketCodec::DecodeFailure, failure);

    QVERIFY(m_sim.start({"--reply-form", replyForm}));
    SimClient client;
    QVERIFY(loggedIn(client));
    m_sim.app().runCommand(QStringLiteral("malformed ") + kind);
    // Not request(): that passes over packets that do not decode, and the reason for the failure
    // would be lost.
    client.send(parsed(R"(["read_json", {"name": "demo_db_info.json"}])"));
    // None is also the expected value when the packet decodes.
    PacketCodec::DecodeFailure why = PacketCodec::DecodeFailure::None;
    const std::optional<Json> packet = client.nextPacket(replyTimeoutMs, &why);
    QCOMPARE(packet.has_value(), decodes);
    QCOMPARE(why, failure);
    if (packet) {
        QVERIFY(PacketCodec::commandWord(*packet) == QStringLiteral("read_json"));
        // Still hex text, or a result that is not a text: no document for the client.
        const Json& data = (*packet)[2][1];
        QVERIFY(data.is_string() || !JsonValue::text(data, "result").has_value());
    }
    // Once only: the next reply is whole and the connection is still there.
    const std::optional<Json> next =
        client.request(parsed(R"(["read_json", {"name": "demo_db_info.json"}])"));
    QVERIFY(next.has_value());
    QCOMPARE(JsonValue::text((*next)[1], "result"), QStringLiteral("OK"));
}

// The relay client has only opened its socket and not sent "connect", which shows that such
// connections are dropped too.
void TestFaults::dropNow() {
    QVERIFY(m_sim.start({"--relay-listen", "127.0.0.1:0"}));
    SimClient local;
    QVERIFY(loggedIn(local));
    SimClient relay(SimClient::Link::Relay);
    QVERIFY(relay.open(m_sim.relayUrl()));
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("drop")),
             QStringLiteral("dropping every connection"));
    QVERIFY(local.waitClosed());
    QVERIFY(relay.waitClosed());
    // New connections are welcome.
    SimClient again;
    QVERIFY(loggedIn(again));
}

void TestFaults::dropAfterMessages() {
    QVERIFY(m_sim.start({"--fault", "drop-after 3"}));
    SimClient client;
    // Handshake, login and one request are the three messages.
    QVERIFY(loggedIn(client));
    // The third message is still answered in full; the limit bites on the one after it.
    QVERIFY(client.request(Json::array({"mplist"})).has_value());
    // The fourth message closes the connection. The short wait afterwards makes sure that no
    // answer to it slipped out first.
    client.send(Json::array({"mplist"}));
    QVERIFY(client.waitClosed());
    QVERIFY(!client.nextOf(QStringLiteral("mplist"), 100).has_value());
}

// The switch concerns new connections only, so three clients are used: one from before, one while
// it is on and one after.
void TestFaults::refuseConnections() {
    QVERIFY(m_sim.start());
    SimClient before;
    QVERIFY(loggedIn(before));
    m_sim.app().runCommand(QStringLiteral("refuse on"));
    SimClient refused;
    QVERIFY(!refused.open(m_sim.localUrl()));
    // A connection made before carries on.
    QVERIFY(before.request(Json::array({"mplist"})).has_value());
    m_sim.app().runCommand(QStringLiteral("refuse off"));
    SimClient after;
    QVERIFY(loggedIn(after));
}

void TestFaults::delayedReplies() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));
    // Set after the login, which would otherwise be slowed as well.
    m_sim.app().runCommand(QStringLiteral("delay 1500"));
    client.send(Json::array({"mplist"}));
    // Nothing may come in the first 300 ms. The remaining 1200 ms or so fit well within the 5000
    // ms that nextOf() waits by default.
    QVERIFY(!client.nextText(300).has_value());
    QVERIFY(client.nextOf(QStringLiteral("mplist")).has_value());
}

void TestFaults::loginResult_data() {
    QTest::addColumn<QString>("word");
    QTest::newRow("access limit") << "access_limit";
    QTest::newRow("block period") << "block_period";
}

// Opens and shakes hands itself, since loggedIn() demands an "OK". Both logins use one connection,
// so a refused login must leave it open with its key still valid.
void TestFaults::loginResult() {
    QFETCH(QString, word);

    QVERIFY(m_sim.start({"--fault", "login-result " + word}));
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    QVERIFY(client.handshake(*m_key));
    QCOMPARE(JsonValue::text(*client.login("demo", "demo"), "result"), word);
    // Takes effect at once, without a restart or a new handshake.
    m_sim.app().runCommand(QStringLiteral("login-result off"));
    QCOMPARE(JsonValue::text(*client.login("demo", "demo"), "result"), QStringLiteral("OK"));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"

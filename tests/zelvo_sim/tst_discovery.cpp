/*
 * Covers the two ways a controller makes itself known: UDP answers to discovery requests, and a
 * registration file. Discovery is tried first with a responder alone and then through a whole
 * simulator set up by arguments. The asking socket is bound first in both, because answers go to a
 * port fixed at start. The file test writes with QrcWriter, then decodes the content and compares
 * the entire record.
 */
#include "discovery_responder.h"
#include "qrc_writer.h"
#include "sim_client_fixture.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

class TestDiscovery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void answers_data();
    void answers();
    void fromTheSimulator();
    void registrationFile_data();
    void registrationFile();

private:
    TestWatchdog m_watchdog;
};

void TestDiscovery::init() {
    m_watchdog.restart();
}

// Only a JSON object whose "model" is the text "all" or this controller's own model gets an
// answer; the rest must be met with silence.
void TestDiscovery::answers_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("answered");

    QTest::newRow("all models") << QByteArray(R"({"model":"all"})") << true;
    QTest::newRow("this model") << QByteArray(R"({"model":"MX4"})") << true;
    QTest::newRow("another model") << QByteArray(R"({"model":"HM1"})") << false;
    QTest::newRow("model not text") << QByteArray(R"({"model":5})") << false;
    QTest::newRow("no model") << QByteArray(R"({})") << false;
    QTest::newRow("not JSON") << QByteArray("model=all") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestDiscovery::answers() {
    QFETCH(QByteArray, request);
    QFETCH(bool, answered);

    // Port 0 lets the system pick a free port, and that number is then given to the responder as
    // its answer port.
    QUdpSocket asker;
    QVERIFY(asker.bind(QHostAddress::LocalHost, 0));
    // Only the MAC is set; the model, version and name expected below are the identity's defaults.
    ControllerIdentity identity;
    identity.macaddr = QStringLiteral("00:00:00:00:01:02");
    DiscoveryResponder responder(identity);
    QVERIFY(responder.start(0, asker.localPort(), QHostAddress::LocalHost));

    asker.writeDatagram(request, QHostAddress::LocalHost, responder.port());
    // Silence is taken as proven after 300 ms. A valid request follows, so the checks below run
    // for every row and also show that the bad datagram did not stop the responder.
    if (!answered) {
        QVERIFY(!QTest::qWaitFor([&asker] { return asker.hasPendingDatagrams(); }, 300));
        // Still listening after what it ignored.
        asker.writeDatagram(R"({"model":"all"})", QHostAddress::LocalHost, responder.port());
    }
    QVERIFY(QTest::qWaitFor([&asker] { return asker.hasPendingDatagrams(); }, replyTimeoutMs));
    const QNetworkDatagram answer = asker.receiveDatagram();
    QCOMPARE(answer.senderAddress(), QHostAddress(QHostAddress::LocalHost));
    // Compared byte for byte, so the order of the members and the absence of blanks count too.
    QCOMPARE(answer.data(),
             QByteArray(R"({"model":"MX4","version":"3.2.1","macaddr":"00:00:00:00:01:02",)"
                        R"("name":"Zelvo Demo Tower"})"));
}

void TestDiscovery::fromTheSimulator() {
    QUdpSocket asker;
    QVERIFY(asker.bind(QHostAddress::LocalHost, 0));
    // A local fixture: the simulator ends with the function, so this class needs no cleanup slot.
    SimFixture sim;
    QVERIFY(sim.start({"--discovery", "--discovery-port", "0", "--discovery-answer-port",
                       QString::number(asker.localPort()), "--name", "Lobby Display Test"}));
    // One line for the local link and one for discovery, the latter second and naming the port
    // really bound.
    QCOMPARE(sim.app().endpointLines().size(), 2);
    QCOMPARE(sim.app().endpointLines().at(1),
             QStringLiteral("zelvo-sim: discovery on udp port %1, answers to port %2")
                 .arg(sim.app().discoveryPort())
                 .arg(asker.localPort()));
    asker.writeDatagram(R"({"model":"all"})", QHostAddress::LocalHost, sim.app().discoveryPort());
    QVERIFY(QTest::qWaitFor([&asker] { return asker.hasPendingDatagrams(); }, replyTimeoutMs));
    // The name came from the arguments, so this shows that the simulator hands its own identity to
    // the responder.
    const Json answer = JsonText::parse(asker.receiveDatagram().data()).value_or(Json());
    QCOMPARE(JsonValue::text(answer, "name"), QStringLiteral("Lobby Display Test"));
}

void TestDiscovery::registrationFile_data() {
    QTest::addColumn<QString>("relayUrl");
    QTest::newRow("local only") << "";
    QTest::newRow("with relay") << "wss://relay.example:443/ctrl";
}

void TestDiscovery::registrationFile() {
    QFETCH(QString, relayUrl);

    QTemporaryDir dir;
    ControllerIdentity identity;
    identity.macaddr = QStringLiteral("00:1a:2b:3c:4d:5e");
    identity.relayUrl = relayUrl;
    QString error;
    // The temporary folder is new and has no "Downloads" in it, so the writer must create it. The
    // file is named after the MAC without its colons.
    const std::optional<QString> path =
        QrcWriter::write(dir.filePath(QStringLiteral("Downloads")), identity,
                         QStringLiteral("192.168.1.20"), &error);
    QVERIFY2(path.has_value(), qPrintable(error));
    QVERIFY(path->endsWith(QLatin1String("/001a2b3c4d5e.qrc")));
    QFile file(*path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // One base64 text: no line breaks or anything else.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*$"))
                .match(QString::fromLatin1(content))
                .hasMatch());
    // A relay URL alone switches "nbx_connect" on; without one the record still has both members,
    // as false and an empty text. Both values are filled in by a single arg() call, so a percent
    // sign in the URL would not be taken for a placeholder.
    const Json record = JsonText::parse(QByteArray::fromBase64(content)).value_or(Json());
    QCOMPARE(compact(record),
             QStringLiteral(R"({"model":"MX4","version":"3.2.1","mac_addr":"00:1a:2b:3c:4d:5e",)"
                            R"("name":"Zelvo Demo Tower","ip_addr":"192.168.1.20",)"
                            R"("nbx_connect":%1,"nbx_url":"%2"})")
                 .arg(relayUrl.isEmpty() ? "false" : "true", relayUrl));
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"

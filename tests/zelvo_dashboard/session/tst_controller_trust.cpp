#include "app_context_fixture.h"
#include "console_capture_fixture.h"
#include "session/zelvo_controller.h"
#include "session_fixture.h"
#include "settings/secrets_file.h"
#include "sim_app.h"
#include "state/session_timings.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTest>

namespace {

Json stored() {
    return testContext().localSettings().selectedControllerInfo().value_or(Json::object());
}

QString relayOf(quint16 port, const QString& host = QStringLiteral("127.0.0.1")) {
    return QStringLiteral("ws://%1:%2").arg(host).arg(port);
}

} // namespace

// The local protocol does not authenticate the controller: what it says about
// itself must not move the relay that carries the login, its address, or the
// link's own view of the connection.
class TestControllerTrust : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        InstallationSettings installation;
        installation.relayHost = QStringLiteral("relay.partner.example");
        SessionFixture::setUpProcess(installation);
        QVERIFY(fixture_.startSim({QStringLiteral("--relay-listen"), QStringLiteral("127.0.0.1:0"),
                                   QStringLiteral("--time-interval"), QStringLiteral("1")}));
    }
    void cleanup() {
        SessionFixture::endSession();
        SessionTimings::setScale(SessionFixture::timingScale);
        fixture_.command(QStringLiteral("relay-connect accept"));
        fixture_.command(QStringLiteral("relay-url ") + relayOf(fixture_.sim().relayPort()));
    }

    // The handshake may move the relay within its stored host (another port),
    // never to another host; the cloud flag goes with the address.
    void handshakeKeepsTheRelayHost_data() {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("taken");
        QTest::newRow("another host") << QStringLiteral("ws://relay.attacker.example:80") << false;
        QTest::newRow("an address of another host") << QStringLiteral("ws://127.0.0.2:1") << false;
        QTest::newRow("not an address") << QStringLiteral("nonsense") << false;
        // An empty address also says the relay is off ("nbx" false).
        QTest::newRow("no relay") << QString() << false;
        QTest::newRow("the same host, another port") << QStringLiteral("ws://127.0.0.1:1") << true;
        QTest::newRow("the installation's relay host")
            << QStringLiteral("wss://relay.partner.example:443") << true;
    }
    void handshakeKeepsTheRelayHost() {
        QFETCH(QString, named);
        QFETCH(bool, taken);
        const QString relay = relayOf(fixture_.sim().relayPort());
        fixture_.command(QStringLiteral("relay-url ") + named);
        QCOMPARE(fixture_.sim().identity().cloud(), !named.isEmpty());
        // The login goes over the local link, whose handshake names the relay.
        fixture_.command(QStringLiteral("relay-connect refuse"));
        const int kept = console_.lines(QStringLiteral("ERR: kept the stored relay")).size();
        const auto controller = fixture_.controller(true);
        QVERIFY(SessionFixture::login(*controller));
        QCOMPARE(controller->activeConnection()->kind(), ZelvoWs::Kind::Local);
        QTest::qWait(100);
        QCOMPARE(console_.lines(QStringLiteral("ERR: kept the stored relay")).size(),
                 taken ? kept : kept + 1);
        QCOMPARE(JsonValue::text(stored(), "url").value_or(QString()), taken ? named : relay);
        QCOMPARE(controller->identity().url, taken ? named : relay);
        QCOMPARE(JsonValue::boolean(stored(), "cloud"), true);
    }

    // Words of the link itself sent by the peer are dropped: no address
    // change, no reconnection, no logout.
    void peerCannotSpeakForTheLink_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("address update") << R"(["ip_update", "10.9.9.9"])";
        QTest::newRow("closed connection") << R"(["connection_closed", "local"])";
        QTest::newRow("failed connection") << R"(["connection_failed", "local"])";
        QTest::newRow("logout") << R"(["logout", "not_target"])";
    }
    void peerCannotSpeakForTheLink() {
        QFETCH(QString, message);
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        const ZelvoWs* connection = controller->activeConnection();
        QVERIFY(fixture_.command(QStringLiteral("send ") + message).startsWith("sent"));
        // Longer than any reconnection would wait.
        QTest::qWait(int(SessionTimings::reconnectAfterDrop().count()) * 3);
        QCOMPARE(controller->loginStatus()->value(), "login");
        QCOMPARE(controller->activeConnection(), connection);
        QCOMPARE(JsonValue::text(stored(), "ipaddr"), "127.0.0.1");
        QVERIFY(!QCoro::waitFor(controller->api().getControllerInfo()).empty());
    }

    // A controller name of 5 MiB is cut before it is kept: the secrets file
    // stays readable with the key, the login and the unlock password. Last:
    // it leaves the connections pointed at its own simulator.
    void hugeNameLeavesTheSecretsReadable() {
        SessionFixture hostile;
        QVERIFY(hostile.startSim({QStringLiteral("--name"), QString(5 * 1024 * 1024, 'n')}));
        AppContext& access = testContext();
        QVERIFY(QCoro::waitFor(access.localSettings().setUnlockPassword(QStringLiteral("lotus"))));
        // The name's size is under test, not the watchdogs: the product's waiting times.
        SessionTimings::setScale(1.0);
        const auto controller = hostile.controller();
        QVERIFY(SessionFixture::login(*controller));
        QTest::qWait(200);
        const QString name = JsonValue::text(stored(), "name").value_or(QString());
        QVERIFY(!name.isEmpty());
        QVERIFY(name.size() <= 128);
        SecretsFile secrets(QDir(access.dataDir()).filePath(QStringLiteral("protected")));
        QVERIFY(secrets.read(QStringLiteral("PEM")).value_or(QString()).contains("PRIVATE KEY"));
        const auto controllers = JsonText::parse(secrets.read(QStringLiteral("CTRL")).value_or(""));
        QVERIFY(controllers &&
                controllers->contains(hostile.sim().identity().macaddr.toStdString()));
        QCOMPARE(secrets.read(QStringLiteral("unlock_passwd")), QStringLiteral("\"lotus\""));
        QVERIFY(
            !QDir(access.dataDir()).exists(QStringLiteral("protected/secrets.json.unreadable")));
    }

private:
    ConsoleCapture console_;
    SessionFixture fixture_;
};

QTEST_MAIN(TestControllerTrust)
#include "tst_controller_trust.moc"

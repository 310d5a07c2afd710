/*
 * Runs WsLocal and WsCloud against a simulated controller or small local servers and checks which
 * events they post, and in what order. A connection writes to the EventStream in a Sink, which
 * turns each packet into a short text that the tests compare. Most events arrive through the event
 * loop after connect has finished, so the tests wait with the QTRY macros. The port in
 * ControllerPorts::current() and the scale in SessionTimings are shared by the tests, so each test
 * must have both set before it connects.
 */
#include "app_context_fixture.h"
#include "link/controller_ports.h"
#include "link/ws_cloud.h"
#include "link/ws_local.h"
#include "session_fixture.h"
#include "sim_app.h"
#include "state/session_timings.h"

#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Collects what a connection posts, in order, as "word detail".
struct Sink {
    EventStream stream;
    QStringList events;
    // The lambda keeps a pointer to this Sink, so it must stay where it was built and outlive the
    // connections that post to its stream.
    Sink() {
        QObject::connect(&stream, &EventStream::available, &stream, [this] {
            // Takes packets until none is left, so one signal may cover several of them.
            while (const auto packet = stream.take()) {
                // Element 2 of a packet is the message: ["connection_closed", "local"] there
                // becomes "connection_closed local".
                const Json& message = (*packet)[2];
                QString text = QString::fromStdString(message[0].get<std::string>());
                // A detail that is not a string is left out, so a message with an object as its
                // data is listed by its word alone.
                if (message.size() > 1 && message[1].is_string()) {
                    text += " " + QString::fromStdString(message[1].get<std::string>());
                }
                events.append(text);
            }
        });
    }
};

// Accepts TCP connections and never answers: a WebSocket that never opens.
struct SilentServer : QTcpServer {
    // Port 0 lets the system pick a free one; the tests pass it on through ControllerPorts before
    // they connect.
    SilentServer() { listen(QHostAddress::LocalHost, 0); }
};

// Answers a client's first text (the handshake, sent once the socket is
// open) with one text, or drops the link there.
struct TalkingServer : QWebSocketServer {
    TalkingServer(QString text, bool drop)
        : QWebSocketServer(QStringLiteral("talking"), QWebSocketServer::NonSecureMode) {
        listen(QHostAddress::LocalHost, 0);
        // text and drop are captured by value, since the constructor's parameters are gone by the
        // time a client connects.
        connect(this, &QWebSocketServer::newConnection, this, [this, text, drop] {
            while (QWebSocket* client = nextPendingConnection()) {
                client->setParent(this);
                connect(client, &QWebSocket::textMessageReceived, client, [client, text, drop] {
                    if (drop) {
                        // abort() ends the link without a WebSocket close frame, so the client
                        // meets a socket error and not an orderly close.
                        client->abort();
                    } else {
                        client->sendTextMessage(text);
                    }
                });
            }
        });
    }
};

ConnectionSettings settings() {
    return testContext().connectionSettings();
}

// A discovery that finds nothing, so the connection keeps the address the test gave it and no
// request goes out to the network.
QCoro::Task<Json> noControllers() {
    co_return Json::object();
}

} // namespace

class TestConnections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }
    // Runs before every test and every data row, which undoes the scale of 1.0 that some tests set
    // for themselves.
    void init() { SessionTimings::setScale(SessionFixture::timingScale); }

    void handshakeAndLogin() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        Sink sink;
        // The simulator's own MAC address, because a controller with another one is turned away as
        // not_target.
        WsLocal local(&sink.stream, settings(), fixture.sim().identity().macaddr, "127.0.0.1",
                      "MX4");
        local.setDiscovery(noControllers);
        QVERIFY(!local.send(Json::array({"mplist"}))); // nothing open yet
        local.setPriority();
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_VERIFY(sink.events.size() >= 2);
        QCOMPARE(sink.events.first(), "sys_info");
        QCOMPARE(sink.events.at(1), "login");
        QVERIFY(local.hasKey());
        // The same request that was refused before the connection opened is accepted now, and its
        // answer arrives as an event.
        QVERIFY(local.send(Json::array({"mplist"})));
        QTRY_VERIFY(sink.events.contains("mplist"));
    }

    // The address is right but the MAC address is not the simulator's. Comparing the whole list
    // also shows that neither sys_info nor login is posted for the wrong controller.
    void otherControllerIsNotTarget() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        Sink sink;
        WsLocal local(&sink.stream, settings(), "AA:BB:CC:DD:EE:FF", "127.0.0.1", "MX4");
        local.setDiscovery(noControllers);
        local.setPriority();
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_COMPARE(sink.events, (QStringList{"not_target", "connection_closed local"}));
    }

    // MAC address and model both match what the connection was told to expect, so it is the model
    // itself that is turned down. This comes as a logout with not_target as its detail, unlike the
    // bare not_target of a wrong controller.
    void modelOutsideTheEditionLogsOut() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--model", "HM1"}));
        Sink sink;
        WsLocal local(&sink.stream, settings(), fixture.sim().identity().macaddr, "127.0.0.1",
                      "HM1");
        local.setDiscovery(noControllers);
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_COMPARE(sink.events, (QStringList{"logout not_target", "connection_closed local"}));
    }

    void addressUpdateFollowsTheController() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        Sink sink;
        const QString mac = fixture.sim().identity().macaddr;
        WsLocal local(&sink.stream, settings(), mac, "10.255.255.1", "MX4");
        // Reports the same MAC address at a new IP address, in the form of FindController's list:
        // an object keyed by MAC address.
        local.setDiscovery([mac]() -> QCoro::Task<Json> {
            co_return Json{
                {mac.toStdString(), {{"macaddr", mac.toStdString()}, {"ipaddr", "127.0.0.1"}}}};
        });
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_VERIFY(sink.events.size() >= 2);
        // The new address is announced before anything from the controller itself, so a listener
        // knows it by the time sys_info arrives.
        QCOMPARE(sink.events.first(), "ip_update 127.0.0.1");
        QCOMPARE(sink.events.at(1), "sys_info");
        QCOMPARE(local.ipaddr(), "127.0.0.1");
    }

    void addressesBecomeUrls_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("IPv4") << "192.168.10.7"
                              << "ws://192.168.10.7:%1";
        // The brackets keep the colons of the address apart from the one before the port.
        QTest::newRow("IPv6") << "fe80::1"
                              << "ws://[fe80::1]:%1";
    }
    void addressesBecomeUrls() {
        QFETCH(QString, address);
        QFETCH(QString, url);
        QCOMPARE(WsLocal::urlFor(address), url.arg(ControllerPorts::current().localWebSocket));
    }

    void quickCloseReportsTwice() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        Sink sink;
        WsLocal local(&sink.stream, settings(), fixture.sim().identity().macaddr, "127.0.0.1",
                      "MX4");
        local.setDiscovery(noControllers);
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_VERIFY(sink.events.contains("sys_info"));
        // Drops the events of the opening, so that only what follows quickClose is counted.
        sink.events.clear();
        local.quickClose();
        // The login's reply may still come in between.
        QTRY_COMPARE(sink.events.filter(QStringLiteral("connection_")),
                     (QStringList{"connection_closed local", "connection_closed local"}));
    }

    // Real time: the 2 s open time-out of the product, unscaled.
    void openTimesOutAfterTwoSeconds() {
        SessionTimings::setScale(1.0);
        SilentServer silent;
        ControllerPorts::current().localWebSocket = silent.serverPort();
        Sink sink;
        WsLocal local(&sink.stream, settings(), "AA:BB:CC:DD:EE:FF", "127.0.0.1", "MX4");
        local.setDiscovery(noControllers);
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_COMPARE(sink.events, QStringList{"connection_failed local"});
        // The 100 ms below 2 s leave room for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= 1900);
        QVERIFY(!local.isOpen());
    }

    void disposeWhileOpeningPostsNothing() {
        SilentServer silent;
        ControllerPorts::current().localWebSocket = silent.serverPort();
        Sink sink;
        WsLocal local(&sink.stream, settings(), "AA:BB:CC:DD:EE:FF", "127.0.0.1", "MX4");
        local.setDiscovery(noControllers);
        QObject context;
        bool done = false;
        // waitFor would return only once the opening had ended, too late to dispose in the middle
        // of it. QCoro::connect lets the test go on and sets done when the coroutine finishes.
        QCoro::connect(local.connect("demo", "demo", std::nullopt), &context, [&] { done = true; });
        QTest::qWait(20);
        local.dispose();
        // Disposing must also let the pending connect finish; a coroutine left waiting would never
        // set done.
        QTRY_VERIFY(done);
        // Gives a late event time to show up before the list is declared empty.
        QTest::qWait(200);
        QVERIFY(sink.events.isEmpty());
    }

    // The socket's own end comes after its first error, if any, and the
    // connection is no longer open.
    void socketEndsAreReported_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("firstEvent");
        QTest::newRow("a message past the bound") << false << "connection_closed local";
        QTest::newRow("the peer drops the link")
            << true << "connection_err The remote host closed the connection";
    }
    void socketEndsAreReported() {
        QFETCH(bool, drop);
        QFETCH(QString, firstEvent);
        SessionTimings::setScale(1.0); // the open is not under test: the product's time-out
        // Each 'x' is one byte in UTF-8, so the message is 1024 bytes over the bound. When drop is
        // set the text is never sent.
        TalkingServer peer(QString(int(ZelvoWs::maxMessageBytes) + 1024, 'x'), drop);
        ControllerPorts::current().localWebSocket = peer.serverPort();
        Sink sink;
        WsLocal local(&sink.stream, settings(), "AA:BB:CC:DD:EE:FF", "127.0.0.1", "MX4");
        local.setDiscovery(noControllers);
        QCoro::waitFor(local.connect("demo", "demo", std::nullopt));
        QTRY_VERIFY(sink.events.contains("connection_closed local"));
        QCOMPARE(sink.events.first(), firstEvent);
        // Exactly one report here, where quickClose gives two.
        QCOMPARE(sink.events.count("connection_closed local"), 1);
        QVERIFY(!local.isOpen());
    }

    void plainRelayIsRefusedUnlessAllowed() {
        Sink sink;
        WsLocal local(&sink.stream, settings(), "00:00:00:00:01:02", "127.0.0.1", "MX4");
        // The process allows ws:// relays for the simulator; a wss:// check
        // needs no relay, so test the refusal through a scheme that is never allowed.
        WsCloud cloud(&sink.stream, settings(), &local, "http://127.0.0.1:1/", "MX4");
        QCoro::waitFor(cloud.connect("demo", "demo", std::nullopt));
        // Compared without waiting: the refusal has already been posted when connect finishes.
        QCOMPARE(sink.events, QStringList{"connection_failed cloud"});
        // The key is the MAC address read as one hexadecimal number and written in decimal: 01:02
        // gives 1 * 256 + 2 = 258. The next two lines need more than 32 bits: 2 * 2^40 + 258, and
        // 2^48 - 1 as the largest.
        QCOMPARE(WsCloud::clientKey("00:00:00:00:01:02"), "258");
        QCOMPARE(WsCloud::clientKey("02:00:00:00:01:02"), "2199023255810");
        QCOMPARE(WsCloud::clientKey("FF:FF:FF:FF:FF:FF"), "281474976710655");
        QVERIFY(WsCloud::clientKey("not a mac").isEmpty());
    }

    void relayWithoutLoginConfirmationIsClosed() {
        SessionFixture fixture;
        QVERIFY(
            fixture.startSim({"--relay-listen", "127.0.0.1:0", "--fault", "relay-login silent"}));
        Sink sink;
        WsLocal local(&sink.stream, settings(), fixture.sim().identity().macaddr, "127.0.0.1",
                      "MX4");
        // The relay listens on a port of the system's choice, read back with relayPort(). The
        // local connection is handed over but never opened, so all events here come from the cloud
        // side.
        WsCloud cloud(&sink.stream, settings(), &local,
                      QString("ws://127.0.0.1:%1").arg(fixture.sim().relayPort()), "MX4");
        QCoro::waitFor(cloud.connect("demo", "demo", std::nullopt));
        // The event is connection_closed, not connection_failed, and nothing comes before it: the
        // link to the relay did open, but without a confirmed login it is given up.
        QTRY_COMPARE(sink.events, QStringList{"connection_closed cloud"});
    }
};

QTEST_GUILESS_MAIN(TestConnections)
#include "tst_connections.moc"

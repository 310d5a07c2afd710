#include "discovery_responder.h"
#include "link/controller_ports.h"
#include "link/find_controller.h"
#include "settings/installation_settings.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

namespace {

// Answers every discovery request with the given payloads, like controllers do.
class Responder : public QObject {
public:
    Responder(quint16 port, QList<QByteArray> answers) : answers_(std::move(answers)) {
        socket_.bind(QHostAddress::LocalHost, port,
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
        connect(&socket_, &QUdpSocket::readyRead, this, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram request = socket_.receiveDatagram();
                requests.append(request.data());
                for (const QByteArray& answer : answers_) {
                    socket_.writeDatagram(answer, request.senderAddress(),
                                          ControllerPorts::current().discoveryAnswer);
                }
            }
        });
    }
    QList<QByteArray> requests;

private:
    QUdpSocket socket_;
    QList<QByteArray> answers_;
};

quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Answers from controllers "M<first>" to "M<first + count - 1>", straight to
// the answer port, as a flood from the network would come.
void sendAnswers(QUdpSocket& socket, int first, int count, const char* name = "x") {
    for (int i = first; i < first + count; ++i) {
        socket.writeDatagram(QStringLiteral(R"({"model": "MX2", "macaddr": "M%1", "name": "%2"})")
                                 .arg(i)
                                 .arg(name)
                                 .toUtf8(),
                             QHostAddress::LocalHost, ControllerPorts::current().discoveryAnswer);
    }
}

} // namespace

class TestFindController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Loopback and free ports: this test must not meet real controllers.
        ControllerPorts& ports = ControllerPorts::current();
        ports.discoveryRequest = freeUdpPort();
        ports.discoveryAnswer = freeUdpPort();
    }

    void collectsTargetAnswers() {
        Responder responder(
            ControllerPorts::current().discoveryRequest,
            {R"({"model": "MX2", "version": "3.0", "macaddr": "AA", "name": "Hall"})",
             R"({"model": "MX4", "version": "1.0", "macaddr": "BB", "name": "Roof"})",
             R"({"model": "HM1", "version": "1.0", "macaddr": "CC", "name": "Home"})",
             R"({"version": "1.0", "macaddr": "DD", "name": "No model"})", "not json",
             R"({"model": "MX2", "version": "3.1", "macaddr": "AA", "name": "Hall 2"})"});
        FindController finder({"MX2", "MX4"}, QHostAddress::LocalHost);
        const Json found = QCoro::waitFor(finder.getList(std::chrono::milliseconds(500)));
        QCOMPARE(responder.requests, QList<QByteArray>{R"({"model":"all"})"});
        QCOMPARE(found.size(), size_t(2));
        QVERIFY(found["AA"] == Json::parse(R"({"model": "MX2", "version": "3.1", "macaddr": "AA",
                                               "name": "Hall 2", "ipaddr": "127.0.0.1"})"));
        QVERIFY(found["BB"]["ipaddr"] == "127.0.0.1");
    }

    // Looking for one controller, the list closes once it has answered,
    // with whatever else came before it.
    void closesWhenTheOneLookedForAnswers() {
        Responder responder(ControllerPorts::current().discoveryRequest,
                            {R"({"model": "MX2", "macaddr": "AA", "name": "Hall"})",
                             R"({"model": "MX2", "macaddr": "BB", "name": "Roof"})"});
        FindController finder({}, QHostAddress::LocalHost);
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        const Json found = QCoro::waitFor(finder.getList(std::chrono::minutes(1), "BB"));
        QVERIFY(sinceAsked.elapsed() < 30000);
        QVERIFY(found.contains("AA"));
        QVERIFY(found["BB"]["name"] == "Roof");

        // Another controller's answer does not close it.
        FindController other({}, QHostAddress::LocalHost);
        sinceAsked.restart();
        QVERIFY(QCoro::waitFor(other.getList(std::chrono::milliseconds(300), "CC")).size() == 2);
        QVERIFY(sinceAsked.elapsed() >= 250); // a coarse timer may fire a little early
    }

    void nothingAnswersGivesEmptyList() {
        FindController finder({}, QHostAddress::LocalHost);
        QVERIFY(QCoro::waitFor(finder.getList(std::chrono::milliseconds(100))).empty());
    }

    void lateAnswersAreNotTaken() {
        Responder responder(ControllerPorts::current().discoveryRequest, {});
        FindController finder({}, QHostAddress::LocalHost);
        finder.find();
        const Json early = finder.list();
        QVERIFY(early.empty());
        QUdpSocket late;
        late.writeDatagram(R"({"model": "MX2", "macaddr": "EE"})", QHostAddress::LocalHost,
                           ControllerPorts::current().discoveryAnswer);
        QTest::qWait(100);
        QVERIFY(finder.list().empty());
    }

    // A flood waiting on the socket is read a few datagrams per pass of the
    // event loop, and what is left is read in the passes after.
    void floodIsReadInBoundedPasses() {
        const int flood = 5 * FindController::maxDatagramsPerPass / 2;
        QUdpSocket network;
        {
            FindController finder({}, QHostAddress::LocalHost);
            finder.find();
            sendAnswers(network, 0, flood);
            QThread::msleep(50); // all of it is waiting before the loop runs
            QCoreApplication::processEvents();
            // One pass of the loop and the last one of list().
            QVERIFY(finder.list().size() <= size_t(2 * FindController::maxDatagramsPerPass));
        }
        FindController finder({}, QHostAddress::LocalHost);
        finder.find();
        sendAnswers(network, 0, flood);
        QTest::qWait(200);
        QCOMPARE(finder.list().size(), size_t(flood));
    }

    // Past the limit no new controller is taken; known ones still update.
    void answersAreBounded() {
        FindController finder({}, QHostAddress::LocalHost);
        finder.find();
        QUdpSocket network;
        const int sent = int(FindController::maxAnswers) + 44;
        for (int first = 0; first < sent; first += 20) {
            sendAnswers(network, first, 20);
            QTest::qWait(10);
        }
        sendAnswers(network, 3, 1, "renamed");
        QTest::qWait(50);
        const Json found = finder.list();
        QCOMPARE(found.size(), FindController::maxAnswers);
        QVERIFY(found.contains("M255") && !found.contains("M256"));
        QVERIFY(found["M3"]["name"] == "renamed");
    }

    // The installation's discovery_address reaches the simulator's responder.
    void installationAddressFindsSimulator() {
        QTemporaryDir dir;
        const QString path = dir.filePath("installation.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("discovery_address=127.0.0.1\n");
        file.close();
        const InstallationSettings settings = InstallationSettings::load(path);
        QCOMPARE(settings.discoveryAddress, QHostAddress(QHostAddress::LocalHost));

        // The simulator's responder on loopback: one bound to every interface
        // would share the request port with the finder's own sender socket.
        const ControllerPorts& ports = ControllerPorts::current();
        DiscoveryResponder responder(ControllerIdentity{});
        QVERIFY(responder.start(ports.discoveryRequest, ports.discoveryAnswer,
                                QHostAddress::LocalHost));
        FindController finder({}, settings.discoveryAddress);
        const Json found = QCoro::waitFor(finder.getList(std::chrono::milliseconds(500)));
        const std::string mac = ControllerIdentity{}.macaddr.toStdString();
        QVERIFY(found.contains(mac));
        QVERIFY(found[mac]["ipaddr"] == "127.0.0.1");
    }
};

QTEST_GUILESS_MAIN(TestFindController)
#include "tst_find_controller.moc"

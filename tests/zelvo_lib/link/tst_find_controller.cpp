#include "link/controller_ports.h"
#include "link/find_controller.h"

#include <QNetworkDatagram>
#include <QTest>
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

} // namespace

class TestFindController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Loopback and free ports: this test must not meet real controllers.
        ControllerPorts& ports = ControllerPorts::current();
        ports.discoveryRequest = freeUdpPort();
        ports.discoveryAnswer = freeUdpPort();
        ports.discoveryTarget = QHostAddress::LocalHost;
    }

    void collectsTargetAnswers() {
        Responder responder(
            ControllerPorts::current().discoveryRequest,
            {R"({"model": "MX2", "version": "3.0", "macaddr": "AA", "name": "Hall"})",
             R"({"model": "MX4", "version": "1.0", "macaddr": "BB", "name": "Roof"})",
             R"({"model": "HM1", "version": "1.0", "macaddr": "CC", "name": "Home"})",
             R"({"version": "1.0", "macaddr": "DD", "name": "No model"})", "not json",
             R"({"model": "MX2", "version": "3.1", "macaddr": "AA", "name": "Hall 2"})"});
        FindController finder({"MX2", "MX4"});
        const Json found = QCoro::waitFor(finder.getList(std::chrono::milliseconds(500)));
        QCOMPARE(responder.requests, QList<QByteArray>{R"({"model":"all"})"});
        QCOMPARE(found.size(), size_t(2));
        QVERIFY(found["AA"] == Json::parse(R"({"model": "MX2", "version": "3.1", "macaddr": "AA",
                                               "name": "Hall 2", "ipaddr": "127.0.0.1"})"));
        QVERIFY(found["BB"]["ipaddr"] == "127.0.0.1");
    }

    void nothingAnswersGivesEmptyList() {
        FindController finder({});
        QVERIFY(QCoro::waitFor(finder.getList(std::chrono::milliseconds(100))).empty());
    }

    void lateAnswersAreNotTaken() {
        Responder responder(ControllerPorts::current().discoveryRequest, {});
        FindController finder({});
        finder.find();
        const Json early = finder.list();
        QVERIFY(early.empty());
        QUdpSocket late;
        late.writeDatagram(R"({"model": "MX2", "macaddr": "EE"})", QHostAddress::LocalHost,
                           ControllerPorts::current().discoveryAnswer);
        QTest::qWait(100);
        QVERIFY(finder.list().empty());
    }
};

QTEST_GUILESS_MAIN(TestFindController)
#include "tst_find_controller.moc"

/*
 * Tests the simulator's HTTPS host: how --web-listen is read, which address the program announces,
 * what it answers to good and bad requests, and the faults that can be set on the tips document.
 * exchange() is the client for all of this; it sends raw bytes and collects the answer until the
 * host closes. get() points it at the host inside the fixture, while programPrintsTheHost() starts
 * the real program and takes the port and the authority file from its output.
 */
#include "http_exchange.h"
#include "sim_client_fixture.h"
#include "sim_program_fixture.h"
#include "web_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTest>

namespace {

// Everything the host sends for one request over a connection that trusts
// the authority alone, up to the close; nothing when the handshake fails.
// The host runs in this thread, so every wait turns the event loop.
std::optional<QByteArray> exchange(quint16 port, const QString& authorityFile,
                                   const QByteArray& request) {
    QSslSocket socket;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities, so a successful handshake proves that the host's
    // certificate comes from this file. connectionsEnd() passes an empty path to make the
    // handshake fail.
    ssl.setCaCertificates(QSslCertificate::fromPath(authorityFile));
    socket.setSslConfiguration(ssl);
    QByteArray received;
    QObject::connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHostEncrypted("127.0.0.1", port);
    // Waits for either outcome, so a failed handshake is noticed at once and not after the whole
    // timeout.
    const bool settled = QTest::qWaitFor(
        [&] { return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState; },
        replyTimeoutMs);
    if (!settled || !socket.isEncrypted()) {
        return std::nullopt;
    }
    socket.write(request);
    // The close marks the end of the answer, so a host that keeps the connection open counts as a
    // failure even if it has answered.
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                         replyTimeoutMs)) {
        return std::nullopt;
    }
    // Can be empty but present: the handshake worked and the host closed without a word, which is
    // how tipsFaults() recognises a refusal.
    return received + socket.readAll();
}

} // namespace

class TestWebHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_watchdog.restart(); }
    // Runs after each data row too, so every row of requests() and tipsFaults() has a simulator of
    // its own.
    void cleanup() { m_sim.stop(); }

    void programPrintsTheHost();
    void listenOption_data();
    void listenOption();
    void requests_data();
    void requests();
    void tipsFaults_data();
    void tipsFaults();
    void connectionsEnd();

private:
    std::optional<QByteArray> get(const QByteArray& request) {
        return exchange(m_sim.app().webPort(), m_sim.app().webAuthorityFile(), request);
    }

    TestWatchdog m_watchdog;
    SimFixture m_sim;
};

void TestWebHost::programPrintsTheHost() {
    const QString program = simProgramPath();
    QVERIFY2(!program.isEmpty(), "zelvo-sim is built beside the tests");
    QTemporaryDir dir;
    QProcess sim;
    const auto stop = qScopeGuard([&sim] {
        sim.kill();
        sim.waitForFinished();
    });
    sim.start(program, {"--port", "0", "--web-listen", "127.0.0.1", "--relay-listen", "127.0.0.1:0",
                        "--state-dir", dir.filePath("state"), "--time-interval", "0"});
    QVERIFY(sim.waitForStarted());
    QStringList lines;
    // Collects lines across several polls, since the three may arrive together or one by one: the
    // local controller first, the web host third.
    QVERIFY(QTest::qWaitFor(
        [&] {
            while (sim.canReadLine()) {
                lines << QString::fromUtf8(sim.readLine()).trimmed();
            }
            return lines.size() >= 3;
        },
        replyTimeoutMs));
    // The local controller's line stays first.
    QVERIFY2(lines.at(0).startsWith("zelvo-sim: local controller on ws://"),
             qPrintable(lines.at(0)));
    // Group 1 is the port and group 2 the path of the authority file; the connection below is made
    // from these two alone.
    const QRegularExpressionMatch match =
        QRegularExpression("^zelvo-sim: web host on https://127\\.0\\.0\\.1:(\\d+) "
                           "\\(authority (.+)\\)$")
            .match(lines.at(2));
    QVERIFY2(match.hasMatch(), qPrintable(lines.at(2)));
    const QString authority = match.captured(2);
    QCOMPARE(authority, QDir(dir.path()).absoluteFilePath("state/web_ca.pem"));
    // The file holds a single certificate.
    QCOMPARE(QSslCertificate::fromPath(authority).size(), 1);

    // Standard input reaches the tips as it reaches the controller.
    sim.write("tips http-500\n");
    const quint16 port = quint16(match.captured(1).toUInt());
    // The command may take effect only after some requests have already been served, so the
    // request is repeated until the status is 500. Each attempt opens a new connection.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const std::optional<QByteArray> answer =
                exchange(port, authority, "GET /tips/tips.json HTTP/1.1\r\nHost: x\r\n\r\n");
            return answer && answer->startsWith("HTTP/1.1 500 ");
        },
        replyTimeoutMs));
}

void TestWebHost::listenOption_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    // Without a port the result is 0.
    QTest::newRow("no port") << "127.0.0.1" << true << "127.0.0.1" << 0;
    QTest::newRow("port") << "localhost:8443" << true << "127.0.0.1" << 8443;
    // The brackets keep the colons of the address apart from the one before the port: "[::1]:0"
    // gives ::1 and 0.
    QTest::newRow("ipv6") << "[::1]:0" << true << "::1" << 0;
    QTest::newRow("bad port") << "127.0.0.1:https" << false << "" << 0;
    // A host name is refused although localhost is taken, so the option does not accept names in
    // general.
    QTest::newRow("name") << "example.com" << false << "" << 0;
}

void TestWebHost::listenOption() {
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QString, address);
    QFETCH(int, port);
    QString error;
    // The first entry is the program's own name, as in argv.
    const std::optional<SimOptions> options =
        SimOptions::parse({"zelvo-sim", "--web-listen", value}, &error);
    QCOMPARE(options.has_value(), valid);
    // Only a valid row may look into options, which is empty for the others; those have to explain
    // themselves in error.
    if (valid) {
        QVERIFY(options->web);
        QCOMPARE(options->webAddress, QHostAddress(address));
        QCOMPARE(options->webPort, quint16(port));
    } else {
        QCOMPARE(error, "--web-listen takes ADDR[:PORT]");
    }
}

void TestWebHost::requests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("type");

    const QByteArray html = "text/html; charset=utf-8";
    const QByteArray text = "text/plain; charset=utf-8";
    QTest::newRow("camera page") << QByteArray("GET /QRscan/ HTTP/1.1\r\nHost: h\r\n\r\n")
                                 << QByteArray("200 OK") << html;
    QTest::newRow("image page") << QByteArray("GET /QRscan/qr_image.html HTTP/1.1\r\n\r\n")
                                << QByteArray("200 OK") << html;
    // The query is ignored when the page is looked up, and HTTP/1.0 is accepted, though the answer
    // still says HTTP/1.1.
    QTest::newRow("with a query") << QByteArray("GET /QRscan/?lang=EN HTTP/1.0\r\n\r\n")
                                  << QByteArray("200 OK") << html;
    QTest::newRow("tips") << QByteArray("GET /tips/tips.json HTTP/1.1\r\n\r\n")
                          << QByteArray("200 OK") << QByteArray("application/json; charset=utf-8");
    // Without the final slash the path is unknown; there is no redirect to the camera page.
    QTest::newRow("no slash") << QByteArray("GET /QRscan HTTP/1.1\r\n\r\n")
                              << QByteArray("404 Not Found") << text;
    // exchange() sends the bytes as they stand, so the dots reach the host without a client
    // tidying up the path first.
    QTest::newRow("outside") << QByteArray("GET /../state/accounts.json HTTP/1.1\r\n\r\n")
                             << QByteArray("404 Not Found") << text;
    QTest::newRow("post") << QByteArray("POST /tips/tips.json HTTP/1.1\r\n\r\n")
                          << QByteArray("405 Method Not Allowed") << text;
    QTest::newRow("not HTTP") << QByteArray("hello there\r\n\r\n") << QByteArray("400 Bad Request")
                              << text;
    // Five bytes over the limit and no line end: the host has to answer once the limit is passed,
    // not wait for the rest of the line.
    QTest::newRow("endless request line")
        << "GET /" + QByteArray(HttpExchange::maxRequestBytes, 'a') << QByteArray("400 Bad Request")
        << text;
}

void TestWebHost::requests() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, type);
    QVERIFY(m_sim.start({"--web-listen", "127.0.0.1"}));
    const std::optional<QByteArray> answer = get(request);
    QVERIFY(answer.has_value());
    const qsizetype split = answer->indexOf("\r\n\r\n");
    QVERIFY(split > 0);
    // The two extra bytes keep the last header's line end. Splitting at the newline then leaves a
    // carriage return on each header, which is why the expected ones end in "\r".
    const QList<QByteArray> head = answer->left(split + 2).split('\n');
    const QByteArray body = answer->mid(split + 4);
    QCOMPARE(head.at(0).trimmed(), "HTTP/1.1 " + status);
    QVERIFY(head.contains("Content-Type: " + type + "\r"));
    // Compared with the body that really arrived, so a wrong length or a truncated body fails.
    QVERIFY(head.contains("Content-Length: " + QByteArray::number(body.size()) + "\r"));
    QVERIFY(head.contains("Connection: close\r"));
    if (type.startsWith("text/html")) {
        // Self-contained: nothing to fetch from elsewhere.
        QVERIFY(body.startsWith("<!DOCTYPE html>"));
        QVERIFY(!body.contains("http:") && !body.contains("https:") && !body.contains("src="));
    }
}

void TestWebHost::tipsFaults_data() {
    // startFault is set by --fault before the host runs, commands are given afterwards, and
    // rejected applies to all commands of a row. answer is a part of the reply, or empty when the
    // host must close without one.
    QTest::addColumn<QString>("startFault");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("served") << "" << QStringList{} << false << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("server error from the start")
        << "tips http-500" << QStringList{} << false
        << QByteArray("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("server error") << "" << QStringList{"tips http-500"} << false
                                  << QByteArray("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("refused") << "" << QStringList{"tips refuse"} << false << QByteArray();
    // A later command replaces the fault set at the start.
    QTest::newRow("refused, then served")
        << "tips refuse" << QStringList{"tips serve"} << false << QByteArray("HTTP/1.1 200 OK");
    // Negative versions are valid, whereas 1.5 in the last row is not.
    QTest::newRow("new version") << "tips-version -3" << QStringList{} << false
                                 << QByteArray("{\"version\":-3,\"EN\":[");
    // Rejected commands change nothing: the tips are still served, with version 1.
    QTest::newRow("commands not understood")
        << "" << QStringList{"tips maybe", "tips", "tips-version 1.5", "tips-version"} << true
        << QByteArray("{\"version\":1,\"EN\":[");
}

void TestWebHost::tipsFaults() {
    QFETCH(QString, startFault);
    QFETCH(QStringList, commands);
    QFETCH(bool, rejected);
    QFETCH(QByteArray, answer);
    QStringList arguments{"--web-listen", "127.0.0.1"};
    if (!startFault.isEmpty()) {
        arguments << "--fault" << startFault;
    }
    QVERIFY(m_sim.start(arguments));
    for (const QString& command : std::as_const(commands)) {
        QCOMPARE(m_sim.app().runCommand(command).startsWith("error: "), rejected);
    }
    const std::optional<QByteArray> received =
        get("GET /tips/tips.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(received.has_value());
    if (answer.isEmpty()) {
        QVERIFY(received->isEmpty());
    } else {
        QVERIFY2(received->contains(answer), received->left(200).constData());
    }
    // Only the tips document is affected.
    QVERIFY(get("GET /QRscan/ HTTP/1.1\r\n\r\n")->startsWith("HTTP/1.1 200 OK"));
}

// Neither connections that fail their handshake nor finished exchanges stay.
void TestWebHost::connectionsEnd() {
    QVERIFY(m_sim.start({"--web-listen", "127.0.0.1"}));
    for (int i = 0; i < 3; ++i) {
        // With no authority to trust, the client gives up during the handshake. The good request
        // that follows shows that the host carries on after each such failure.
        QVERIFY(!exchange(m_sim.app().webPort(), QString(), "GET /QRscan/ HTTP/1.1\r\n\r\n"));
        QVERIFY(get("GET /QRscan/ HTTP/1.1\r\n\r\n").has_value());
    }
    // The host's side may be cleaned up a little after the client has seen the close, so this
    // waits. findChildren searches the whole object tree under the application, not just its
    // direct children.
    QVERIFY(QTest::qWaitFor(
        [this] {
            return m_sim.app().findChildren<QSslSocket*>().isEmpty() &&
                   m_sim.app().findChildren<HttpExchange*>().isEmpty();
        },
        replyTimeoutMs));
}

QTEST_GUILESS_MAIN(TestWebHost)
#include "tst_web_host.moc"

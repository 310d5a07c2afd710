/*
 * Fetches JSON documents over HTTPS with WebHostClient and checks both outcomes of a Reply: a
 * document, or an error text. The simulator serves the tips document, and init() starts a new one
 * for each test and data row, so a fault or version set by command does not carry over.
 * ScriptedHost answers with a body chosen by the test, and a bare QTcpServer plays a host that
 * stays silent. Requests go through fetch() or QCoro::waitFor(), which keep the event loop running
 * until the reply is there. Further tests cover URL building, the installation file and the choice
 * of trusted authorities.
 */
#include "http_exchange.h"
#include "link/web_host_client.h"
#include "session_fixture.h"
#include "settings/installation_settings.h"
#include "sim_app.h"
#include "state/console_log.h"
#include "state/string_table.h"
#include "web_authority.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Reply = WebHostClient::Reply;

// The scene icon names a tip may carry.
const QStringList sceneIcons{"DefaultScene.png", "Backhome.png",   "Leave.png",      "Lunch.png",
                             "Night.png",        "Officetime.png", "OpenOffice.png", "Sleep.png",
                             "Wakeup.png",       "Electric.png",   "Health.png",     "Green.png",
                             "Water.png",        "Warning.png",    "Wind.png"};

// True only if the file opened and took every byte. The QFile closes on return, so callers can
// read the path straight away.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Waiting runs a nested event loop, which is what lets a ScriptedHost on this same thread accept
// the connection and answer it.
Reply fetch(const WebHostClient& client, const QString& path = WebHostClient::tipsPath) {
    return QCoro::waitFor(client.getJsonObject(path));
}

// An HTTPS host with its own throw-away authority that gives every request
// the same answer.
class ScriptedHost {
public:
    // If the authority cannot be made or saved, the constructor returns before listen(). It has no
    // other way to report that, so a test has to check isListening() before it uses the host.
    explicit ScriptedHost(HttpAnswer answer) : m_answer(std::move(answer)) {
        const std::optional<WebAuthority> authority = WebAuthority::make();
        if (!authority || !writeFile(caFile(), authority->authorityPem())) {
            return;
        }
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(QSslCertificate(authority->serverCertificatePem()));
        // QSslKey has to be told the algorithm; with one that does not match the PEM text the key
        // would be null and the handshake would fail.
        ssl.setPrivateKey(QSslKey(authority->serverKeyPem(), QSsl::Ec));
        // Set before listen(), so that the first connection already finds the certificate and key.
        m_server.setSslConfiguration(ssl);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, &m_server, [this] {
            // One signal may stand for several connections, so the queue is emptied each time.
            while (m_server.hasPendingConnections()) {
                new HttpExchange(
                    qobject_cast<QSslSocket*>(m_server.nextPendingConnection()),
                    [this](const QByteArray&, const QByteArray&) { return m_answer; }, &m_server);
            }
        });
        // Port 0 lets the system pick a free port, which client() reads back with serverPort().
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    QString caFile() const { return m_dir.filePath("ca.pem"); }
    // The address matches the server only once it listens, and the authority file has to exist by
    // then; both hold after a constructor run that got as far as listen().
    WebHostClient client() const {
        return WebHostClient(QString("127.0.0.1:%1").arg(m_server.serverPort()),
                             WebHostClient::sslConfiguration(caFile()));
    }

private:
    // The order of these members matters: m_server is destroyed first and ends the connection
    // whose lambda reads m_answer through this. The folder with ca.pem goes last.
    QTemporaryDir m_dir;
    HttpAnswer m_answer;
    QSslServer m_server;
};

} // namespace

class TestWebHostClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. A failed check
    // here makes it skip the test itself, so the tests can rely on a running simulator with a web
    // port.
    void init() {
        m_sim = std::make_unique<SessionFixture>();
        QVERIFY(m_sim->startSim({"--web-listen", "127.0.0.1:0"}));
        QVERIFY(m_sim->sim().webPort() != 0);
    }
    void cleanup() { m_sim.reset(); }

    void tipsDocument() {
        const Reply reply = QCoro::waitFor(trusting().getTips());
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QVERIFY(reply.document.has_value());
        const Json& tips = *reply.document;
        QCOMPARE(JsonValue::integer(tips, "version"), 1);

        QStringList members;
        for (const auto& [key, value] : tips.items()) {
            members << QString::fromStdString(key);
        }
        QStringList expected{"version"};
        for (const auto& [code, name] : StringTable::languageNames()) {
            expected << code;
        }
        // The comparison includes the order: "version" comes first, then one member per language
        // in the order of languageNames(). A missing, added or moved language fails here.
        QCOMPARE(members, expected);
        // mid(1) leaves out "version", whose value is a number and not a list of tips.
        for (const QString& code : expected.mid(1)) {
            const Json& list = tips[code.toStdString()];
            QVERIFY2(list.is_array() && list.size() >= 3 && list.size() <= 4, qPrintable(code));
            for (const Json& tip : list) {
                // Exactly title, icon and message, so an additional member fails as well.
                QCOMPARE(tip.size(), 3u);
                const std::optional<QString> title = JsonValue::text(tip, "title");
                QVERIFY2(sceneIcons.contains(JsonValue::text(tip, "icon").value_or("")),
                         qPrintable(code));
                // The size counts UTF-16 units, so a character outside the basic plane takes two
                // of the 30.
                QVERIFY2(title && !title->isEmpty() && title->size() <= 30, qPrintable(code));
                QVERIFY(!JsonValue::text(tip, "message").value_or("").isEmpty());
            }
        }
    }

    // The certificate names both; a client that does not trust the
    // authority gets a TLS error and no document.
    void verification_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("address, trusted") << "127.0.0.1" << true;
        QTest::newRow("name, trusted") << "localhost" << true;
        QTest::newRow("system authorities only") << "127.0.0.1" << false;
    }
    void verification() {
        QFETCH(QString, host);
        QFETCH(bool, trusted);
        const WebHostClient client(
            QString("%1:%2").arg(host).arg(m_sim->sim().webPort()),
            trusted ? WebHostClient::sslConfiguration(m_sim->sim().webAuthorityFile())
                    : QSslConfiguration::defaultConfiguration());
        const Reply reply = fetch(client);
        // Host and port are right in each row, so trust alone decides whether a document arrives.
        QCOMPARE(reply.document.has_value(), trusted);
        if (!trusted) {
            QVERIFY2(reply.error.contains("SSL", Qt::CaseInsensitive), qPrintable(reply.error));
        }
    }

    void failuresThenRecovery_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        // The error column is left empty because only the presence of some error is checked in
        // this row; the 500 row has its exact text compared.
        QTest::newRow("refused") << "tips refuse"
                                 << "";
        QTest::newRow("server error") << "tips http-500"
                                      << "HTTP 500";
    }
    void failuresThenRecovery() {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        const WebHostClient client = trusting();
        // A command the simulator does not accept answers with "error", and the test would then go
        // on without any fault set.
        QVERIFY(!m_sim->command(fault).startsWith("error"));
        const Reply failed = fetch(client);
        QVERIFY(!failed.document);
        QVERIFY(!failed.error.isEmpty());
        if (!error.isEmpty()) {
            QCOMPARE(failed.error, error);
        }
        // The other pages are not affected.
        QVERIFY(fetch(client, "/QRscan/").error == "not JSON");

        // The page fetched above did arrive, as "not JSON" is a complaint about its content; so
        // the fault touches the tips document alone. The same client object is used again here,
        // which shows that a failure leaves nothing behind in it.
        QVERIFY(!m_sim->command("tips serve").startsWith("error"));
        const Reply recovered = fetch(client);
        QVERIFY2(recovered.document.has_value(), qPrintable(recovered.error));
    }

    void versionCommand() {
        const WebHostClient client = trusting();
        QCOMPARE(m_sim->command("tips-version 42"), "tips version 42");
        QCOMPARE(JsonValue::integer(*fetch(client).document, "version"), 42);
        // A refused command must not change the version: the next fetch still finds 42.
        QVERIFY(m_sim->command("tips-version x").startsWith("error: "));
        QCOMPARE(JsonValue::integer(*fetch(client).document, "version"), 42);
    }

    void missingPage() { QCOMPARE(fetch(trusting(), "/tips/other.json").error, "HTTP 404"); }

    // The request needs nothing of the client once it has started.
    void clientGoesFirst() {
        auto client = std::make_unique<WebHostClient>(trusting());
        // A QCoro task starts at once, so getTips() has run up to its first wait when the client
        // is destroyed in the next line. From there on the request has to live on its own copies
        // of the host, TLS settings and timeout.
        QCoro::Task<Reply> task = client->getTips();
        client.reset();
        const Reply reply = QCoro::waitFor(std::move(task));
        QVERIFY2(reply.document.has_value(), qPrintable(reply.error));
    }

    void documents_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const qsizetype limit = WebHostClient::maxBodyBytes;
        // The text around the pad takes 8 bytes, 6 before it and 2 after it, so the body is
        // exactly limit bytes long.
        QByteArray largest = "{\"a\":\"" + QByteArray(limit - 8, 'x') + "\"}";
        QTest::newRow("object at the size limit") << largest << "";
        // A blank after the brace keeps the JSON valid, so size is the only reason left to refuse
        // it. The row above has its own copy and stays at the limit.
        largest.insert(1, ' ');
        QTest::newRow("one byte over the limit") << largest << "document larger than 4194304 bytes";
        // This row and the next are valid JSON with the wrong top level, and so get another
        // message than text that does not parse.
        QTest::newRow("array") << QByteArray("[1,2]") << "not a JSON object";
        QTest::newRow("string") << QByteArray("\"tips\"") << "not a JSON object";
        QTest::newRow("cut short") << QByteArray("{\"a\":") << "not JSON";
        // The byte 0xff cannot occur in UTF-8, so the body is refused although its brackets and
        // quotes are complete.
        QTest::newRow("not UTF-8") << QByteArray("{\"a\":\"\xff\"}") << "not JSON";
        QTest::newRow("empty") << QByteArray() << "not JSON";
    }
    void documents() {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Each body goes out with status 200, so an error can only come from the body itself.
        ScriptedHost host(HttpAnswer{200, "application/json", body});
        QVERIFY(host.isListening());
        const Reply reply = fetch(host.client());
        QCOMPARE(reply.error, error);
        QCOMPARE(reply.document.has_value(), error.isEmpty());
    }

    // A host that accepts the connection and then says nothing.
    void silentHostTimesOut() {
        // The TCP connection is set up by the system, but nobody reads from it, so the TLS
        // handshake gets no answer and only the 300 ms limit ends the request.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const WebHostClient client(QString("127.0.0.1:%1").arg(silent.serverPort()),
                                   QSslConfiguration::defaultConfiguration(),
                                   std::chrono::milliseconds(300));
        QElapsedTimer timer;
        timer.start();
        const Reply reply = fetch(client);
        QCOMPARE(reply.error, "transfer timed out");
        // The bound is far above 300 ms to leave room for a slow machine.
        QVERIFY(timer.elapsed() < 5000);
    }

    void urls_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("name") << "www.zelvo.example"
                              << "/tips/tips.json"
                              << "https://www.zelvo.example/tips/tips.json";
        QTest::newRow("with port") << "127.0.0.1:8443"
                                   << "/QRscan/"
                                   << "https://127.0.0.1:8443/QRscan/";
        QTest::newRow("ipv6 with port") << "[::1]:8443"
                                        << "/QRscan/qr_image.html"
                                        << "https://[::1]:8443/QRscan/qr_image.html";
        QTest::newRow("path without slash") << "h.example"
                                            << "QRscan/"
                                            << "https://h.example/QRscan/";
        // Ports end at 65535. From here on each host must be refused, which the empty url column
        // stands for: an address with a folder, user or scheme is not accepted as a plain host and
        // port.
        QTest::newRow("port too big") << "h.example:70000"
                                      << "/"
                                      << "";
        QTest::newRow("folder in host") << "h.example/tips"
                                        << "/tips.json"
                                        << "";
        QTest::newRow("user in host") << "me@h.example"
                                      << "/"
                                      << "";
        QTest::newRow("scheme in host") << "https://h.example"
                                        << "/"
                                        << "";
        QTest::newRow("empty") << ""
                               << "/"
                               << "";
    }
    void urls() {
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(WebHostClient::url(host, path).toString(), url);
        // The client has to turn a refused address into an error reply of its own, since there is
        // no URL to send a request to.
        if (url.isEmpty()) {
            QCOMPARE(
                fetch(WebHostClient(host, QSslConfiguration::defaultConfiguration()), path).error,
                "not a web host address");
        }
    }

    void installation_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<QString>("caFile");
        QTest::newRow("absent") << QByteArray("web_host=tips.example:8443\n") << "tips.example:8443"
                                << "";
        // A relative path counts from the folder of installation.ini and is cleaned up:
        // certs/../ca.pem becomes ca.pem next to the file, although no certs folder exists. With
        // no web_host line the default host applies.
        QTest::newRow("relative") << QByteArray("web_ca_file=certs/../ca.pem\n")
                                  << "www.zelvo.example"
                                  << "@DIR@/ca.pem";
        QTest::newRow("absolute") << QByteArray("web_ca_file=/etc/zelvo/ca.pem\n")
                                  << "www.zelvo.example"
                                  << "/etc/zelvo/ca.pem";
        // A value of blanks counts as no file; it must not turn into the path of the folder
        // itself.
        QTest::newRow("blank") << QByteArray("web_ca_file= \n") << "www.zelvo.example"
                               << "";
    }
    void installation() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, webHost);
        QFETCH(QString, caFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("installation.ini");
        QVERIFY(writeFile(path, ini));
        const InstallationSettings settings = InstallationSettings::load(path);
        QCOMPARE(settings.webHost, webHost);
        // @DIR@ stands for the temporary folder, whose name is not known when the rows are built.
        QCOMPARE(settings.webCaFile, caFile.replace("@DIR@", QDir(dir.path()).absolutePath()));
    }

    // The installation's file reaches the client through the settings.
    void installationAuthorityIsTrusted() {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(m_sim->sim().webAuthorityFile(), dir.filePath("web_ca.pem")));
        const QString path = dir.filePath("installation.ini");
        // The bare file name is found next to installation.ini, and localhost is a name the
        // simulator's certificate covers, so the fetch works only if both settings arrive intact.
        QVERIFY(writeFile(path, QString("web_host=localhost:%1\nweb_ca_file=web_ca.pem\n")
                                    .arg(m_sim->sim().webPort())
                                    .toUtf8()));
        const InstallationSettings settings = InstallationSettings::load(path);
        const Reply reply = QCoro::waitFor(
            WebHostClient(settings.webHost, WebHostClient::sslConfiguration(settings.webCaFile))
                .getTips());
        QVERIFY2(reply.document.has_value(), qPrintable(reply.error));
    }

    void authoritiesAddToTheSystems() {
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        const QList<QSslCertificate> trusted =
            WebHostClient::sslConfiguration(m_sim->sim().webAuthorityFile()).caCertificates();
        // One more than the system's: the file holds a single certificate, which the system does
        // not know.
        QCOMPARE(trusted.size(), system.size() + 1);
        QVERIFY(
            trusted.contains(QSslCertificate::fromPath(m_sim->sim().webAuthorityFile()).value(0)));
        for (const QSslCertificate& certificate : system) {
            QVERIFY(trusted.contains(certificate));
        }
    }

    void unusableAuthorityFile_data() {
        QTest::addColumn<QByteArray>("content");
        // A null array means that no file is written at all, while the next row's empty but
        // non-null array creates a file of 0 bytes.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not a certificate") << QByteArray("-----BEGIN CERTIFICATE-----\nabc\n");
    }
    void unusableAuthorityFile() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString file = dir.filePath("ca.pem");
        if (!content.isNull()) {
            QVERIFY(writeFile(file, content));
        }
        const QString log = dir.filePath("console.log");
        // The log goes to this file only around the one call, so the line counted below is the
        // message about the unusable file.
        ConsoleLog::setLogFile(log);
        const QSslConfiguration ssl = WebHostClient::sslConfiguration(file);
        ConsoleLog::setLogFile(QString());
        // An unusable file leaves the default authorities in place; it neither empties the list
        // nor switches verification off.
        QVERIFY(ssl.caCertificates() == QSslConfiguration::defaultConfiguration().caCertificates());
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().count('\n'), 1);
        // Still the system's authorities: the host is refused.
        const Reply reply =
            fetch(WebHostClient(QString("127.0.0.1:%1").arg(m_sim->sim().webPort()), ssl));
        QVERIFY(!reply.document);
    }

private:
    // Builds a new client from the current simulator, whose port differs from test to test, so the
    // result should not be kept beyond the test.
    WebHostClient trusting() const {
        return WebHostClient(QString("127.0.0.1:%1").arg(m_sim->sim().webPort()),
                             WebHostClient::sslConfiguration(m_sim->sim().webAuthorityFile()));
    }

    std::unique_ptr<SessionFixture> m_sim;
};

QTEST_GUILESS_MAIN(TestWebHostClient)
#include "tst_web_host_client.moc"

/*
 * Checks the QR browser's decisions without starting a web engine: which origin may use the camera
 * or microphone, which page belongs to the web host, and when a certificate the engine refused is
 * accepted after all. Each table row is put both to the static functions and to the answers built
 * by make(), and the two must agree. initTestCase() creates two certificate authorities and writes
 * one of them to the file the policy reads, so the certificate cases need it to have run first.
 */
#include "link/web_host_trust.h"
#include "qr_browser_policy.h"
#include "web_authority.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using Capture = QrBrowserPolicy::Capture;
using Problem = QrBrowserPolicy::CertificateProblem;

// Test data columns store their values by meta type, so both enums must be declared before
// addColumn() and QFETCH use them.
Q_DECLARE_METATYPE(Capture)
Q_DECLARE_METATYPE(Problem)

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit(). If opening or writing
// fails, commit() is not reached, the result is false and the target path is left as it was.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

} // namespace

class TestQrBrowserPolicy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Two throw-away authorities as the simulator's web host makes them:
        // the installation trusts the first; the second is a stranger.
        ours_ = WebAuthority::make();
        // Both authorities come from the same call, so what sets the foreign one apart is that its
        // certificate is not in the file written below.
        foreign_ = WebAuthority::make();
        QVERIFY(ours_ && foreign_);
        caFile_ = dir_.filePath("web_ca.pem");
        QVERIFY(writeFile(caFile_, ours_->authorityPem()));
    }

    // Only device capture, and only for the maker's pages: https with the
    // web host's host and port. The same pages are the only ones shown.
    void capture_data() {
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<Capture>("capture");
        QTest::addColumn<bool>("allowed");
        const QString host = "www.zelvo.example";
        const QUrl maker("https://www.zelvo.example/");
        QTest::newRow("camera") << host << maker << Capture::Camera << true;
        QTest::newRow("microphone") << host << maker << Capture::Microphone << true;
        QTest::newRow("both") << host << maker << Capture::CameraAndMicrophone << true;
        QTest::newRow("other permission") << host << maker << Capture::Other << false;
        QTest::newRow("host case")
            << host << QUrl("https://WWW.Zelvo.Example/") << Capture::Camera << true;
        // 443 is the default port of https, so naming it gives the same origin as a web host
        // written without a port.
        QTest::newRow("explicit 443")
            << host << QUrl("https://www.zelvo.example:443/") << Capture::Camera << true;
        QTest::newRow("plain http")
            << host << QUrl("http://www.zelvo.example/") << Capture::Camera << false;
        QTest::newRow("other port")
            << host << QUrl("https://www.zelvo.example:8443/") << Capture::Camera << false;
        // The web host's name stands at the end of this host and at the start of the one in the
        // next row, so matching only a part of the name would let one of them through.
        QTest::newRow("subdomain")
            << host << QUrl("https://evil.www.zelvo.example/") << Capture::Camera << false;
        QTest::newRow("suffix") << host << QUrl("https://www.zelvo.example.evil.test/")
                                << Capture::Camera << false;
        QTest::newRow("other site")
            << host << QUrl("https://example.org/") << Capture::Camera << false;
        QTest::newRow("no origin") << host << QUrl() << Capture::Camera << false;
        QTest::newRow("host with port")
            << "127.0.0.1:40125" << QUrl("https://127.0.0.1:40125/") << Capture::Camera << true;
        // A missing port means 443, which is not 40125.
        QTest::newRow("port missing")
            << "127.0.0.1:40125" << QUrl("https://127.0.0.1/") << Capture::Camera << false;
        QTest::newRow("localhost is another host")
            << "127.0.0.1:40125" << QUrl("https://localhost:40125/") << Capture::Camera << false;
        // The colons inside the brackets belong to the address; only the one after the bracket
        // separates the port.
        QTest::newRow("IPv6") << "[::1]:8443" << QUrl("https://[::1]:8443/") << Capture::Camera
                              << true;
        // Both hosts are empty here and would compare as equal, so an empty web host has to be
        // refused for its own sake.
        QTest::newRow("no web host") << "" << QUrl("https:///") << Capture::Camera << false;
        // Host and port match, but a user name in the address is enough to refuse it.
        QTest::newRow("user") << host << QUrl("https://me@www.zelvo.example/") << Capture::Camera
                              << false;
        QTest::newRow("local file")
            << host << QUrl("file:///etc/passwd") << Capture::Camera << false;
        QTest::newRow("data") << host << QUrl("data:text/html,hello") << Capture::Camera << false;
    }
    void capture() {
        QFETCH(QString, webHost);
        QFETCH(QUrl, origin);
        QFETCH(Capture, capture);
        QFETCH(bool, allowed);
        QCOMPARE(QrBrowserPolicy::allowsCapture(origin, webHost, capture), allowed);
        // isMakersPage() knows nothing of the kind of capture, so its answer equals the expected
        // one only in the camera rows. In the "other permission" row the page is the maker's
        // although the capture is refused.
        if (capture == Capture::Camera) {
            QCOMPARE(QrBrowserPolicy::isMakersPage(origin, webHost), allowed);
        }
        // The policy handed to the browser decides the same.
        const QrBrowserPolicy::Answers policy = QrBrowserPolicy::make(webHost, QString());
        QCOMPARE(policy.allowsCapture(origin, capture), allowed);
    }

    // A refused certificate is taken only when its chain leads to the
    // installation's authority, for the page's host, and the browser's only
    // complaint was the unknown authority.
    void certificate_data() {
        QTest::addColumn<QByteArray>("presented");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<bool>("accepted");
        const QByteArray ours = ours_->serverCertificatePem();
        const QUrl page("https://127.0.0.1:40125/QRscan/");
        QTest::newRow("our authority") << ours << page << Problem::UnknownAuthority << true;
        QTest::newRow("by name") << ours << QUrl("https://localhost:40125/QRscan/")
                                 << Problem::UnknownAuthority << true;
        QTest::newRow("host not named") << ours << QUrl("https://www.zelvo.example/QRscan/")
                                        << Problem::UnknownAuthority << false;
        // This is a loopback address too, but the certificate does not name it.
        QTest::newRow("other address") << ours << QUrl("https://127.0.0.2:40125/QRscan/")
                                       << Problem::UnknownAuthority << false;
        // Chain and host are both right here. Any complaint other than the unknown authority still
        // refuses the certificate, whatever the chain says.
        QTest::newRow("other problem") << ours << page << Problem::Other << false;
        QTest::newRow("foreign authority")
            << foreign_->serverCertificatePem() << page << Problem::UnknownAuthority << false;
        // The foreign authority's own certificate is presented as the whole chain; being signed by
        // itself does not make it an authority for this installation.
        QTest::newRow("foreign self-signed")
            << foreign_->authorityPem() << page << Problem::UnknownAuthority << false;
        // Host, port and chain all fit, so the scheme alone decides this row.
        QTest::newRow("not https")
            << ours << QUrl("wss://127.0.0.1:40125/") << Problem::UnknownAuthority << false;
        QTest::newRow("no chain") << QByteArray() << page << Problem::UnknownAuthority << false;
    }
    void certificate() {
        QFETCH(QByteArray, presented);
        QFETCH(QUrl, url);
        QFETCH(Problem, problem);
        QFETCH(bool, accepted);
        const QList<QSslCertificate> chain = QSslCertificate::fromData(presented, QSsl::Pem);
        const WebHostTrust trust(caFile_);
        // This confirms that the file was read. Otherwise the rows that expect a refusal could
        // pass simply because there was no authority to check against.
        QVERIFY(trust.hasAuthorities());
        QCOMPARE(QrBrowserPolicy::acceptsCertificate(trust, url, problem, chain), accepted);
        const QrBrowserPolicy::Answers policy = QrBrowserPolicy::make("127.0.0.1:40125", caFile_);
        // The member is a callable that may be empty, so it is tested before it is called.
        QVERIFY(policy.acceptsCertificate);
        QCOMPARE(policy.acceptsCertificate(url, problem, chain), accepted);
    }

    // The file's certificates are the only authorities: a file that names
    // none, or none at all, takes nothing, whatever the system trusts.
    void withoutAuthorities() {
        const QList<QSslCertificate> chain =
            QSslCertificate::fromData(ours_->serverCertificatePem(), QSsl::Pem);
        const QUrl page("https://127.0.0.1/QRscan/");
        // Without a file path the policy carries no certificate callable at all, so users of the
        // answers must check for it and treat its absence as a refusal.
        QVERIFY(!QrBrowserPolicy::make("127.0.0.1", QString()).acceptsCertificate);
        const QString empty = dir_.filePath("empty.pem");
        QVERIFY(writeFile(empty, "no certificate here\n"));
        // The chain, host and problem would be accepted with the right authority file, so the
        // refusals come from the missing authorities alone. An unreadable file and a file without
        // certificates count the same.
        for (const QString& file : {empty, dir_.filePath("missing.pem")}) {
            const WebHostTrust trust(file);
            QVERIFY(!trust.hasAuthorities());
            QVERIFY(!QrBrowserPolicy::acceptsCertificate(trust, page, Problem::UnknownAuthority,
                                                         chain));
        }
    }

private:
    QTemporaryDir dir_;
    QString caFile_;
    // Creation can fail, so the authorities are optional; initTestCase() stops the run if either
    // is missing, and the later cases use them without asking again.
    std::optional<WebAuthority> ours_;
    std::optional<WebAuthority> foreign_;
};

QTEST_GUILESS_MAIN(TestQrBrowserPolicy)
#include "tst_qr_browser_policy.moc"

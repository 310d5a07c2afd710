/*
 * Drives a real browser window against the simulator's web host and checks that a page from there
 * can neither move to another origin nor open a window. initTestCase() starts the simulator once
 * and builds webHost_ from its port; the policy and the page address both derive from that string.
 * Each row then loads the QR scan page, changes its location by script, and compares the refusals
 * reported and the page that remains.
 */
#include "qr_browser_page.h"
#include "qr_browser_policy.h"
#include "qr_browser_window.h"
#include "qr_page_fixture.h"
#include "session_fixture.h"
#include "sim_app.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestQrBrowserPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The web engine reads this variable when it starts, so it has to be set before the first
        // window is made.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Port 0 lets the system choose a free port; the real one is known only after the start
        // and is read below.
        QVERIFY(fixture_.startSim({QStringLiteral("--web-listen"), QStringLiteral("127.0.0.1:0")}));
        QVERIFY(QrBrowserWindow::cannotRun().isEmpty());
        webHost_ = QStringLiteral("127.0.0.1:%1").arg(fixture_.sim().webPort());
    }

    // A page of the maker's web host may lead nowhere else: another origin
    // is refused with one line (the engine itself keeps web pages from local
    // files) and the page stays; it opens no windows.
    void staysOnTheMakersPages_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("lines");
        // This is the same server and port under another name. Origins are compared by their text,
        // so localhost is not 127.0.0.1.
        QTest::newRow("another origin")
            << QStringLiteral("https://localhost:%1/QRscan/").arg(fixture_.sim().webPort()) << 1;
        QTest::newRow("plain http")
            << QStringLiteral("http://127.0.0.1:%1/QRscan/").arg(fixture_.sim().webPort()) << 1;
        QTest::newRow("a local file") << QStringLiteral("file:///etc/hostname") << 0;
    }
    void staysOnTheMakersPages() {
        QFETCH(QString, target);
        QFETCH(int, lines);
        QrBrowserWindow window(
            {webHost_, fixture_.sim().webAuthorityFile(), folder_.path(),
             QrBrowserPolicy::make(webHost_, fixture_.sim().webAuthorityFile())});
        QSignalSpy refused(&window, &QrBrowserWindow::refused);
        window.resize(800, 320);
        window.show();
        const QUrl makers(QStringLiteral("https://%1/QRscan/").arg(webHost_));
        window.load(makers);
        // The title shows that the page has arrived; a script run earlier would act on an empty
        // page.
        QTRY_COMPARE_WITH_TIMEOUT(window.browserPage()->title(), QStringLiteral("QR scan"),
                                  browserWait);

        evaluate(window.browserPage(), QStringLiteral("location.href = '%1'; true").arg(target));
        if (lines > 0) {
            QTRY_COMPARE_WITH_TIMEOUT(refused.size(), lines, browserWait);
            QVERIFY(refused.at(0).at(0).toString().startsWith(
                QLatin1String("QR browser: refused the page ")));
        }
        // An absent refusal cannot be waited for. The pause gives a late navigation or a second
        // refusal time to show before the final comparison.
        QTest::qWait(500);
        QCOMPARE(refused.size(), lines);
        QCOMPARE(window.browserPage()->url(), makers);
        QCOMPARE(window.browserPage()->title(), QStringLiteral("QR scan"));

        // String() turns a null result into the text "null", which differs from the invalid value
        // that evaluate() gives when no answer came.
        const QVariant opened =
            evaluate(window.browserPage(), QStringLiteral("String(window.open('%1'))").arg(target));
        QCOMPARE(opened.toString(), QStringLiteral("null"));
    }

private:
    SessionFixture fixture_;
    QTemporaryDir folder_;
    QString webHost_;
};

QTEST_MAIN(TestQrBrowserPage)
#include "tst_qr_browser_page.moc"

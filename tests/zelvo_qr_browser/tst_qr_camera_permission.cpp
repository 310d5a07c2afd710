#include "qr_browser_page.h"
#include "qr_browser_policy.h"
#include "qr_browser_window.h"
#include "qr_page_fixture.h"
#include "session_fixture.h"
#include "sim_app.h"

#include <QApplication>
#include <QTest>

namespace {

// What the simulator's camera page says of its camera: "asking", then
// "granted", "denied" or "unavailable".
QString cameraState(QrBrowserWindow& window) {
    return evaluate(window.browserPage(),
                    QStringLiteral("document.body ? document.body.dataset.camera : ''"))
        .toString();
}

} // namespace

class TestQrCameraPermission : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The engine will not start as root with its sandbox on, and this PC
        // may have no camera: the engine plays one.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
        QVERIFY(fixture_.startSim({QStringLiteral("--web-listen"), QStringLiteral("127.0.0.1:0")}));
        QVERIFY(QrBrowserWindow::cannotRun().isEmpty());
    }

    // The maker's camera page gets the camera; the same page under another
    // name is another origin and gets none. The browser only carries out the
    // policy's answer, whichever it is.
    void cameraFollowsThePolicy_data() {
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<bool>("allowAll");
        QTest::addColumn<QString>("state");
        QTest::newRow("maker's page") << "127.0.0.1" << false << "granted";
        QTest::newRow("other origin") << "localhost" << false << "denied";
        QTest::newRow("a policy that allows all") << "localhost" << true << "granted";
    }
    void cameraFollowsThePolicy() {
        QFETCH(QString, webHost);
        QFETCH(bool, allowAll);
        QFETCH(QString, state);
        const QString makers = QStringLiteral("127.0.0.1:%1").arg(fixture_.sim().webPort());
        QrBrowserPolicy::Answers answers =
            QrBrowserPolicy::make(makers, fixture_.sim().webAuthorityFile());
        if (allowAll) {
            answers.allowsCapture = [](const QUrl&, QrBrowserPolicy::Capture) { return true; };
        }
        // The page is shown from its own host, which the policy may not know.
        const QString shownHost =
            QStringLiteral("%1:%2").arg(webHost).arg(fixture_.sim().webPort());
        QrBrowserWindow window({shownHost, QString(), dir_.path(), answers});
        window.resize(800, 600);
        window.show();
        window.load(QUrl(QStringLiteral("https://%1/QRscan/").arg(shownHost)));
        QTRY_COMPARE_WITH_TIMEOUT(cameraState(window), state, browserWait);
    }

private:
    SessionFixture fixture_;
    QTemporaryDir dir_;
};

QTEST_MAIN(TestQrCameraPermission)
#include "tst_qr_camera_permission.moc"

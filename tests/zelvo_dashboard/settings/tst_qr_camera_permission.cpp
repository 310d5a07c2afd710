#include "qr/qr_browser_loader.h"
#include "qr/qr_browser_policy.h"
#include "qr/qr_web_view.h"
#include "session_fixture.h"
#include "sim_app.h"
#include "widget_fixture.h"

#include <QTest>
#include <QWebEnginePage>

namespace {

// Before the application object exists, as the program's main asks for it.
const bool sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr int browserWait = 60000;

// What the simulator's camera page says of its camera: "asking", then
// "granted", "denied" or "unavailable".
QString cameraState(QWidget* browserPage) {
    auto* page = browserPage ? browserPage->findChild<QWebEnginePage*>() : nullptr;
    if (!page) {
        return QString();
    }
    QString state;
    bool answered = false;
    page->runJavaScript(QStringLiteral("document.body ? document.body.dataset.camera : ''"),
                        [&](const QVariant& value) {
                            state = value.toString();
                            answered = true;
                        });
    return QTest::qWaitFor([&] { return answered; }, browserWait) ? state : QString();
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
        webHost_ = QStringLiteral("127.0.0.1:%1").arg(fixture_.sim().webPort());
        SessionFixture::setUpProcess();
        initWidgetTests();
    }

    // The maker's camera page gets the camera.
    void makersPageGetsTheCamera() {
        QrWebView view(false, QStringLiteral("qr_scan_msg"),
                       {webHost_, fixture_.sim().webAuthorityFile()});
        view.resize(800, 600);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(view.showsPage(), browserWait);
        QTRY_COMPARE_WITH_TIMEOUT(cameraState(view.pageWidget()), QStringLiteral("granted"),
                                  browserWait);
    }

    // The same page under another name is another origin: no camera. The
    // browser only carries out the policy's answer, whichever it is.
    void otherOriginIsDenied_data() {
        QTest::addColumn<bool>("allowAll");
        QTest::addColumn<QString>("state");
        QTest::newRow("program's policy") << false << "denied";
        QTest::newRow("a policy that allows all") << true << "granted";
    }
    void otherOriginIsDenied() {
        QFETCH(bool, allowAll);
        QFETCH(QString, state);
        QrBrowserFactory* factory = QrBrowserLoader::factory();
        QVERIFY(factory);
        QrBrowser::Policy policy =
            QrBrowserPolicy::make(webHost_, fixture_.sim().webAuthorityFile());
        if (allowAll) {
            policy.allowsCapture = [](const QUrl&, QrBrowser::Capture) { return true; };
        }
        const std::unique_ptr<QrBrowser> browser = factory->create(policy);
        QVERIFY(browser->initialise().isEmpty());
        browser->widget()->resize(800, 600);
        browser->widget()->show();
        browser->load(
            QUrl(QStringLiteral("https://localhost:%1/QRscan/").arg(fixture_.sim().webPort())));
        QTRY_COMPARE_WITH_TIMEOUT(cameraState(browser->widget()), state, browserWait);
    }

private:
    SessionFixture fixture_;
    QString webHost_;
};

QTEST_MAIN(TestQrCameraPermission)
#include "tst_qr_camera_permission.moc"

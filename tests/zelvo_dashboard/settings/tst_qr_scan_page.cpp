/*
 * Runs the QR view and the page around it against a simulator that serves the camera and image
 * pages over TLS on a local port. The tests follow the browser's life: its libraries mapped on
 * first use, the page shown, the browser released on close, the registration files handed over on
 * back, and the two failures of an unknown authority and a missing plugin. The web engine is seen
 * only through widgets, properties and class names. Since it starts and loads in its own time,
 * most checks on it poll up to browserWait.
 */
#include "controls/progress_spinner.h"
#include "controls/std_icon_button.h"
#include "page/app_bar.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "qr/qr_browser_loader.h"
#include "qr/qr_web_view.h"
#include "qrc_writer.h"
#include "session_fixture.h"
#include "settings/qr_scan_page.h"
#include "sim_app.h"
#include "state/console_log.h"
#include "style/words.h"
#include "style/zelvo_icons.h"
#include "web_authority.h"
#include "widget_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Before the application object exists, as the program's main asks for it.
const bool sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The value only gives the lambda a variable to initialise, which happens before the main that
    // QTEST_MAIN defines.
    return true;
}();

// Starting the web engine and loading a page over TLS: generous, never timed.
constexpr int browserWait = 60000;

// The shared libraries mapped into this process.
QByteArray mappedFiles() {
    // A file that cannot be opened gives an empty array. The "not mapped" checks would then pass,
    // but the "mapped" checks after them would fail.
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Needs both the view's own word and the title, because the view can show its page before the
// document has set one. The title is read as a property by name, as no web engine header is
// included here.
bool showsLoadedPage(const QrWebView* view, const QString& pageTitle) {
    return view->showsPage() && view->pageWidget() &&
           view->pageWidget()->property("title").toString() == pageTitle;
}

} // namespace

// The tests share one simulator, screen and navigator, and Qt Test runs them in the order they are
// declared. engineLoadsOnDemand has to stay first: any test before it that opens a view would
// already have mapped the engine.
class TestQrScanPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The engine will not start as root with its sandbox on; the
        // tests may run as root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Sent to a file because missingPluginKeepsTheIndicator reads the log back.
        ConsoleLog::setLogFile(log_.filePath(QStringLiteral("console.log")));
        // Port 0 lets the system pick a free port, so the simulator must be running before its
        // port and authority file can go into the installation settings.
        QVERIFY(fixture_.startSim({QStringLiteral("--web-listen"), QStringLiteral("127.0.0.1:0")}));
        InstallationSettings installation;
        installation.webHost = QStringLiteral("127.0.0.1:%1").arg(fixture_.sim().webPort());
        installation.webCaFile = fixture_.sim().webAuthorityFile();
        SessionFixture::setUpProcess(installation);
        initWidgetTests();
        screen_.resize(1920, 1080);
        ScreenArea::mark(&screen_);
        navigator_ = new ZelvoNavigator(&screen_);
        navigator_->resize(screen_.size());
        screen_.show();
    }
    // Gives every test a fresh bottom widget; the back test expects to find it on top again.
    void init() { navigator_->replaceAll(new QWidget); }
    void cleanup() {
        // Undoes the folder that missingPluginKeepsTheIndicator sets, even when that test stops at
        // a failed check; otherwise later views would look for the plugin there.
        QrBrowserLoader::setFolders({});
        ZelvoPageController::clearPages();
    }

    // The program links no part of the web engine: the engine comes with the
    // first QR view, and its page appears once the browser reports the
    // page's address; until then the progress indicator shows.
    void engineLoadsOnDemand() {
#ifndef Q_OS_LINUX
        QSKIP("reads /proc/self/maps");
#endif
        QVERIFY(!mappedFiles().contains("libQt6WebEngineCore"));
        QVERIFY(!mappedFiles().contains(QrBrowserLoader::fileName().toUtf8()));
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"),
                                   {GlobalAccess::rsys().installation().webHost,
                                    GlobalAccess::rsys().installation().webCaFile});
        navigator_->push(view);
        // Checked straight after the push, without waiting, to catch the view before the browser
        // has reported anything.
        QVERIFY(view->progress()->isVisible());
        QVERIFY(!view->showsPage());
        // The first of two stages: the browser exists and its libraries are mapped, but the page
        // need not be there yet.
        QTRY_VERIFY_WITH_TIMEOUT(view->isInitialised(), browserWait);
        QVERIFY(mappedFiles().contains("libQt6WebEngineCore"));
        QVERIFY(mappedFiles().contains(QrBrowserLoader::fileName().toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, QStringLiteral("QR scan")), browserWait);
        QVERIFY(view->urlNotifier()->value());
        QVERIFY(!view->progress()->isVisible());
        QVERIFY(view->pageWidget()->isVisible());
        QCOMPARE(view->pageWidget()->height(), QrWebView::pageHeight);
    }

    // Both pages of the maker's web host load over TLS that only the
    // installation's authority vouches for, between their texts.
    void scanPageShowsTheMakersPage_data() {
        QTest::addColumn<bool>("fromImage");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("camera") << false << "/QRscan/"
                                << "QR scan"
                                << "qr_scan_msg"
                                << "qr_scaned";
        QTest::newRow("image") << true << "/QRscan/qr_image.html"
                               << "QR image"
                               << "qr_image_msg"
                               << "qr_scaned_gallery";
    }
    void scanPageShowsTheMakersPage() {
        QFETCH(bool, fromImage);
        QFETCH(QString, path);
        QFETCH(QString, pageTitle);
        QFETCH(QString, titleKey);
        QFETCH(QString, messageKey);
        // Without a callback, and with a scratch folder in place of real downloads, as this test
        // never goes back.
        auto* page = new QrScanPage(fromImage, {}, scratch_.path());
        navigator_->push(page);
        // The view is not expected to exist right after the push, so it is polled for before it is
        // used.
        QTRY_VERIFY(page->webView());
        QrWebView* view = page->webView();
        QCOMPARE(page->appBar()->title(), word("register_controller"));
        const auto* back = qobject_cast<StdIconButton*>(page->backButton());
        QVERIFY(back);
        QCOMPARE(back->iconPath(), ZelvoIcons::path(QStringLiteral("arrow_left.svg")));
        QCOMPARE(back->iconRect().width(), 20.0);
        QCOMPARE(view->fromImage(), fromImage);
        QTRY_COMPARE(view->titleLabel()->text(), word(titleKey));
        QCOMPARE(view->messageLabel()->text(), word(messageKey));
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, pageTitle), browserWait);
        const QUrl shown = view->pageWidget()->property("url").toUrl();
        QCOMPARE(shown.path(), path);
        // The port ties the page to this run's simulator, since the path alone would fit any host.
        QCOMPARE(shown.port(), int(fixture_.sim().webPort()));
        // Title, page and hint from top to bottom.
        const auto top = [view](const QWidget* widget) {
            // Puts each widget's top edge into the view's coordinates, so widgets with different
            // parents can be compared.
            return widget->mapTo(view, QPoint(0, 0)).y();
        };
        QVERIFY(top(view->titleLabel()) < top(view->pageWidget()));
        // The page's top plus its fixed height is its lower edge, which may touch the hint but not
        // overlap it.
        QVERIFY(top(view->pageWidget()) + QrWebView::pageHeight <= top(view->messageLabel()));
    }

    // Closing stops the page and lets the browser go; the indicator is back.
    void closeReleasesTheBrowser() {
        auto* view = new QrWebView(true, QStringLiteral("qr_image_msg"),
                                   {GlobalAccess::rsys().installation().webHost,
                                    GlobalAccess::rsys().installation().webCaFile});
        navigator_->push(view);
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, QStringLiteral("QR image")), browserWait);
        // A guarded pointer turns null when the widget is deleted. It is checked right after
        // close() with no wait, so the browser has to be gone by the time close() returns.
        const QPointer<QWidget> browserPage = view->pageWidget();
        view->close();
        QVERIFY(browserPage.isNull());
        QVERIFY(!view->isInitialised());
        QVERIFY(!view->pageWidget());
        // Polled, unlike the checks above: the view may take a turn of the event loop to go back
        // to its indicator.
        QTRY_VERIFY(!view->showsPage());
        QVERIFY(view->progress()->isVisible());
    }

    // Back: the browser goes first, then the registration files of the
    // folder reach the caller, then the page leaves the screen. The page
    // stack behind it (the connection page) stays.
    void backHandsOverTheRegistrationFiles() {
        QTemporaryDir downloads;
        // Puts the simulator's own registration into the folder, so exactly one controller is
        // expected back.
        QVERIFY(QrcWriter::write(downloads.path(), fixture_.sim().identity(),
                                 QStringLiteral("127.0.0.1")));
        // This page is on the page controller's stack, not the navigator's; going back must leave
        // both stacks as they were before the QR page.
        auto* behind = new ZelvoPage;
        ZelvoPageController::pushPage(behind);
        QWidget* settings = navigator_->top();
        int calls = 0;
        Json received;
        bool browserGoneFirst = false;
        QPointer<QrScanPage> page;
        // Assigned separately from its declaration because the callback captures it by reference
        // and reads it later, when back runs.
        page = new QrScanPage(
            false,
            [&](const Json& controllers) {
                ++calls;
                received = controllers;
                // Recorded inside the callback, the only moment that shows whether the browser was
                // released before the files were handed over.
                browserGoneFirst = page && !page->webView()->isInitialised();
            },
            downloads.path());
        navigator_->push(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->webView() && page->webView()->isInitialised(), browserWait);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        // A second back while the first is still under way must not hand the files over again:
        // calls has to stay 1.
        page->back();
        QTRY_VERIFY(page.isNull());
        QCOMPARE(calls, 1);
        QVERIFY(browserGoneFirst);
        // The received object is keyed by the controller's MAC address.
        const std::string mac = fixture_.sim().identity().macaddr.toStdString();
        QCOMPARE(received.size(), size_t(1));
        QVERIFY(received.contains(mac));
        QCOMPARE(JsonValue::text(received.at(mac), "name"), fixture_.sim().identity().name);
        QCOMPARE(navigator_->top(), settings);
        QCOMPARE(ZelvoPageController::instance().top(), behind);
    }

    // A certificate that the installation's authority does not vouch for is
    // refused: the engine ends on its error page, never the maker's.
    void foreignCertificateIsRefused_data() {
        QTest::addColumn<bool>("foreignFile");
        QTest::newRow("no web_ca_file") << false;
        QTest::newRow("another authority") << true;
    }
    void foreignCertificateIsRefused() {
        QFETCH(bool, foreignFile);
        // Stays empty in the first row, which stands for an installation that names no authority.
        QString caFile;
        if (foreignFile) {
            // A newly made authority that did not sign the simulator's certificate, so the file is
            // well formed but vouches for nothing here.
            const std::optional<WebAuthority> stranger = WebAuthority::make();
            QVERIFY(stranger);
            caFile = scratch_.filePath(QStringLiteral("stranger.pem"));
            QFile file(caFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stranger->authorityPem());
        }
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"),
                                   {GlobalAccess::rsys().installation().webHost, caFile});
        navigator_->push(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->isInitialised(), browserWait);
        const QObject* webPage = nullptr;
        // Looks for the page by class name among the direct children only.
        for (const QObject* child : view->pageWidget()->children()) {
            if (child->inherits("QWebEnginePage")) {
                webPage = child;
            }
        }
        QVERIFY(webPage);
        // Both conditions are needed: a page that has not begun to load is also not loading, but
        // it has no title yet.
        QTRY_VERIFY_WITH_TIMEOUT(!webPage->property("loading").toBool() &&
                                     !webPage->property("title").toString().isEmpty(),
                                 browserWait);
        // The error page keeps the requested address, so the address cannot tell a refusal from a
        // success; the title below does.
        QCOMPARE(webPage->property("url").toUrl(),
                 QrWebView::address(GlobalAccess::rsys().installation().webHost, false));
        QVERIFY(webPage->property("title").toString() != QLatin1String("QR scan"));
    }

    // Without its plugin the view says so once and keeps its indicator.
    void missingPluginKeepsTheIndicator() {
        QTemporaryDir empty;
        QrBrowserLoader::setFolders({empty.path()});
        const QString logFile = log_.filePath(QStringLiteral("console.log"));
        // The log already holds lines of earlier tests. Reading from this size onwards leaves only
        // what this view writes.
        const qint64 logged = QFileInfo(logFile).size();
        const auto linesSince = [&] {
            QFile log(logFile);
            return log.open(QIODevice::ReadOnly) && log.seek(logged) ? log.readAll() : QByteArray();
        };
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"),
                                   {GlobalAccess::rsys().installation().webHost,
                                    GlobalAccess::rsys().installation().webCaFile});
        navigator_->push(view);
        QTRY_VERIFY(linesSince().contains("ERR: the QR browser cannot load: "));
        QTRY_VERIFY(view->buildCount() > 0);
        // Taken after the view has been built, so a message repeated by building would be counted
        // too.
        const QByteArray lines = linesSince();
        // One line break means one complete line, so the error was logged exactly once.
        QCOMPARE(lines.count('\n'), 1);
        QVERIFY(lines.contains(QrBrowserLoader::fileName().toUtf8()));
        QVERIFY(!view->isInitialised());
        QVERIFY(!view->showsPage());
        QVERIFY(view->progress()->isVisible());
        QCOMPARE(view->titleLabel()->text(), word("qr_scan_msg"));
    }

private:
    // Members are destroyed in reverse order: the screen goes first, then the session, and the
    // log's folder last.
    QTemporaryDir log_;
    QTemporaryDir scratch_;
    SessionFixture fixture_;
    QWidget screen_;
    ZelvoNavigator* navigator_ = nullptr;
};

QTEST_MAIN(TestQrScanPage)
#include "tst_qr_scan_page.moc"

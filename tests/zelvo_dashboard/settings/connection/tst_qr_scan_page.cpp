/*
 * Runs the QR scan page and its browser view against a simulator that also serves the web pages,
 * and checks what the user sees, which files arrive and how failures end. One simulator, one
 * screen and one navigator serve the whole run. A test tells the simulator what a scan should
 * offer, pushes a page or view, then polls until the separate browser process has reported back,
 * since its news arrives through the event loop. Closing is awaited as a coroutine before the
 * state left behind is compared. The per-test setup and cleanup put the shared state back, so the
 * order of the tests does not matter to them.
 */
#include "app_context_fixture.h"
#include "console_capture_fixture.h"
#include "controls/progress_spinner.h"
#include "controls/std_icon_button.h"
#include "controls/zelvo_text_button.h"
#include "dialogs/modal_overlay.h"
#include "page/app_bar.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "qr/qr_browser_process.h"
#include "qr/qr_web_view.h"
#include "qr_browser_fixture.h"
#include "qrc_writer.h"
#include "screen_test_fixture.h"
#include "session_fixture.h"
#include "settings/connection/controller_connection_page.h"
#include "settings/connection/controller_entry.h"
#include "settings/connection/qr_scan_page.h"
#include "settings/hub/setting_page.h"
#include "sim_app.h"
#include "style/words.h"
#include "style/zelvo_icons.h"
#include "web_authority.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <signal.h>
#endif

namespace {

// The order of the tests guards the pointer: browser() is null once the view is closed. loaded()
// is an optional, so comparing it with true fails both while no result has come and after a failed
// load.
bool showsLoadedPage(const QrWebView* view, const QString& pageTitle) {
    return view->showsPage() && view->browser() && view->browser()->title() == pageTitle &&
           view->browser()->loaded() == true;
}

} // namespace

class TestQrScanPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The engine will not start as root with its sandbox on; the
        // tests may run as root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The real
        // number is known only once the simulator runs, which is why the installation is filled in
        // after this line.
        QVERIFY(fixture_.startSim({QStringLiteral("--web-listen"), QStringLiteral("127.0.0.1:0")}));
        InstallationSettings installation;
        installation.webHost = QStringLiteral("127.0.0.1:%1").arg(fixture_.sim().webPort());
        installation.webCaFile = fixture_.sim().webAuthorityFile();
        // The web host and authority file must be in the installation by now: webHost() below
        // reads them back from the test context.
        SessionFixture::setUpProcess(installation);
        initScreenTests();
        screen_.resize(1920, 1080);
        ScreenArea::mark(&screen_);
        navigator_ = new ZelvoNavigator(&screen_);
        navigator_->resize(screen_.size());
        screen_.show();
    }
    // Drops the pages the previous test left on the navigator and gives the next one a blank page
    // to push onto.
    void init() { navigator_->replaceAll(new QWidget); }
    // Qt Test calls this after a failed test too. It undoes what single tests change: the
    // simulator's scan mode, the folders set by missingBrowserKeepsTheIndicator, and pages on the
    // controller's stack.
    void cleanup() {
        fixture_.command(QStringLiteral("qr-scan wait"));
        QrBrowserProcess::setFolders({});
        ZelvoPageController::clearPages();
    }

    // The web engine and the GL drivers stay out of the program: the browser
    // is a process of its own. Its page takes the indicator's place once the
    // browser reports the page's address.
    void browserRunsApart() {
#ifndef Q_OS_LINUX
        QSKIP("reads /proc/self/maps");
#endif
        // A baseline: the later comparisons say something about the browser only if nothing was
        // mapped before it started.
        QCOMPARE(mappedBrowserLibraries(), QStringList());
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"), webHost());
        navigator_->push(view);
        // Checked straight after the push, without polling, so the browser has had no chance yet
        // to report an address.
        QVERIFY(view->progress()->isVisible());
        QVERIFY(!view->showsPage());
        QTRY_VERIFY_WITH_TIMEOUT(view->isInitialised(), browserWait);
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, QStringLiteral("QR scan")), browserWait);
        QVERIFY(view->urlNotifier()->value());
        QVERIFY(!view->progress()->isVisible());
        QVERIFY(view->pageArea()->isVisible());
        QCOMPARE(view->pageArea()->height(), QrWebView::pageHeight);
        QCOMPARE(mappedBrowserLibraries(), QStringList());
        // waitFor runs an event loop until the coroutine is done, so the browser's end can be
        // handled meanwhile.
        QCoro::waitFor(view->close());
        QCOMPARE(mappedBrowserLibraries(), QStringList());
    }

    // Both pages of the maker's web host load over TLS that only the
    // installation's authority vouches for, between their texts.
    void scanPageShowsTheMakersPage_data() {
        QTest::addColumn<bool>("fromImage");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("messageKey");
        // The literals fill QString columns: QTestData converts a streamed C string to QString, so
        // the declared column types match.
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
        // The empty callback means that nobody receives controllers; this test only looks at the
        // page.
        auto* page = new QrScanPage(testContext(), fromImage, {}, scratch_.path());
        navigator_->push(page);
        QTRY_VERIFY(page->webView());
        QrWebView* view = page->webView();
        QCOMPARE(page->appBar()->title(), word("register_controller"));
        // The cast gives null for any other kind of button, so it is verified before the icon is
        // read.
        const auto* back = qobject_cast<StdIconButton*>(page->backButton());
        QVERIFY(back);
        QCOMPARE(back->iconPath(), ZelvoIcons::path(QStringLiteral("arrow_left.svg")));
        QCOMPARE(back->iconRect().width(), 20.0);
        QCOMPARE(view->fromImage(), fromImage);
        QTRY_COMPARE(view->titleLabel()->text(), word(titleKey));
        QCOMPARE(view->messageLabel()->text(), word(messageKey));
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, pageTitle), browserWait);
        const QUrl shown = view->browser()->address();
        QCOMPARE(shown.path(), path);
        // The port was picked at startup, so a match shows that the page came from this run's
        // simulator. QUrl gives an int, and -1 without a port, hence the cast.
        QCOMPARE(shown.port(), int(fixture_.sim().webPort()));
        // Title, page and hint from top to bottom.
        const auto top = [view](const QWidget* widget) {
            return widget->mapTo(view, QPoint(0, 0)).y();
        };
        QVERIFY(top(view->titleLabel()) < top(view->pageArea()));
        // Touching is allowed, overlapping is not: with the area at y = 100, the message may start
        // at 100 + pageHeight but not one pixel higher.
        QVERIFY(top(view->pageArea()) + QrWebView::pageHeight <= top(view->messageLabel()));
    }

    // Closing ends the browser's process; the indicator is back.
    void closeEndsTheBrowser() {
        auto* view = new QrWebView(true, QStringLiteral("qr_image_msg"), webHost());
        navigator_->push(view);
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, QStringLiteral("QR image")), browserWait);
        QCoro::waitFor(view->close());
        QVERIFY(!view->isInitialised());
        QVERIFY(!view->browser());
        // The browser is gone as soon as close() is done, but the switch back to the indicator may
        // follow later, so it is polled.
        QTRY_VERIFY(!view->showsPage());
        QVERIFY(view->progress()->isVisible());
    }

    // A scan hands a registration file over, from the web host or made by
    // the page: the browser saves it in the folder, under a name that leaves
    // the file already there alone. Back: the browser ends first, then the
    // files of the folder reach the caller, then the page leaves the screen.
    // The page stack behind it stays.
    void scannedFileReachesTheCaller_data() {
        QTest::addColumn<QString>("offer");
        QTest::newRow("from the web host") << "qrc";
        QTest::newRow("made by the page") << "blob";
    }
    void scannedFileReachesTheCaller() {
        QFETCH(QString, offer);
        QTemporaryDir downloads;
        // Occupies the very name a registration file of this controller would get, which forces
        // the browser to choose another.
        const QString taken = downloads.filePath(QrcWriter::fileName(fixture_.sim().identity()));
        QFile occupant(taken);
        QVERIFY(occupant.open(QIODevice::WriteOnly));
        occupant.write("someone else's file\n");
        // Closing writes the buffered bytes out before the browser can meet the file.
        occupant.close();
        fixture_.command(QStringLiteral("qr-scan ") + offer);
        // There are two stacks: this page goes on the page controller's, the scan page on the
        // navigator's. Each top is compared at the end.
        auto* behind = new ZelvoPage;
        ZelvoPageController::pushPage(behind);
        QWidget* settings = navigator_->top();
        int calls = 0;
        Json received;
        bool browserGoneFirst = false;
        // Declared before the page is made because the callback captures it by reference. The
        // pointer turns null when the page is destroyed, which is also how the test sees that the
        // page has left.
        QPointer<QrScanPage> page;
        page = new QrScanPage(
            testContext(), false,
            [&](const Json& controllers) {
                ++calls;
                received = controllers;
                // Stays false if the page is already destroyed, so true proves both that the page
                // still lived and that its browser had ended.
                browserGoneFirst = page && !page->webView()->isInitialised();
            },
            downloads.path());
        navigator_->push(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->webView() && page->webView()->browser() &&
                                     page->webView()->browser()->savedFiles().size() == 1,
                                 browserWait);
        const QString saved = page->webView()->browser()->savedFiles().constFirst();
        QCOMPARE(QFileInfo(saved).dir(), QDir(downloads.path()));
        QVERIFY(saved != taken);
        QVERIFY(saved.endsWith(QLatin1String(".qrc")));
        QFile occupantAfter(taken);
        QVERIFY(occupantAfter.open(QIODevice::ReadOnly));
        QCOMPARE(occupantAfter.readAll(), QByteArray("someone else's file\n"));
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        // Asks to go back a second time while the first request may still be closing the browser;
        // the count of one call below shows that the files are handed over once.
        page->back();
        QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), browserWait);
        QCOMPARE(calls, 1);
        QVERIFY(browserGoneFirst);
        // The controllers are keyed by MAC address, and the JSON keys are std::string.
        const std::string mac = fixture_.sim().identity().macaddr.toStdString();
        QVERIFY(received.contains(mac));
        QCOMPARE(JsonValue::text(received.at(mac), "name"), fixture_.sim().identity().name);
        QCOMPARE(navigator_->top(), settings);
        QCOMPARE(ZelvoPageController::instance().top(), behind);
    }

    // The installer's way: the connection page's QR button, the camera
    // page, a scan, back. The connection page lists the controller of the
    // file the browser saved; the program never maps the engine.
    void connectionPageListsTheScannedController() {
#ifndef Q_OS_LINUX
        QSKIP("reads /proc/self/maps");
#endif
        QTemporaryDir downloads;
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_VERIFY(hub->entry(QStringLiteral("ctrl")));
        hub->entry(QStringLiteral("ctrl"))->click();
        // Read right after the click, so the entry has to open its page at once, without a turn of
        // the event loop.
        QPointer<ControllerConnectionPage> connection =
            qobject_cast<ControllerConnectionPage*>(ZelvoPageController::instance().top());
        QVERIFY(connection);
        // The search must be over and empty first; otherwise an entry found by it could pass for
        // the scanned one.
        QTRY_VERIFY(!connection->isSearching());
        QCOMPARE(connection->entries().size(), 0);
        // Set before the QR button is used, so that the scan saves into this empty folder.
        connection->setRegistrationFolder(downloads.path());
        fixture_.command(QStringLiteral("qr-scan qrc"));

        QTest::mouseClick(connection->qrButton(), Qt::LeftButton);
        QTRY_COMPARE(ModalOverlay::openOn(&screen_).size(), 1);
        ModalOverlay::openOn(&screen_)
            .constFirst()
            ->panel()
            ->findChild<ZelvoTextButton*>(QStringLiteral("qr_fcamera"))
            ->click();
        QTRY_VERIFY(qobject_cast<QrScanPage*>(navigator_->top()));
        QPointer<QrScanPage> scan = qobject_cast<QrScanPage*>(navigator_->top());
        QTRY_VERIFY_WITH_TIMEOUT(scan->webView() && scan->webView()->browser() &&
                                     scan->webView()->browser()->savedFiles().size() == 1,
                                 browserWait);
        QCOMPARE(mappedBrowserLibraries(), QStringList());
        QTest::mouseClick(scan->backButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(scan.isNull(), browserWait);
        QTRY_COMPARE(connection->entries().size(), 1);
        QCOMPARE(connection->entries().constFirst()->mac(), fixture_.sim().identity().macaddr);
        // The folder was empty, so the file keeps its plain name, unlike in
        // scannedFileReachesTheCaller. Comparing the whole list also shows that no other file was
        // left.
        QCOMPARE(filesIn(downloads.path()),
                 QStringList{QrcWriter::fileName(fixture_.sim().identity())});
        QCOMPARE(mappedBrowserLibraries(), QStringList());
    }

    // What is not a registration file from the maker's web host is refused
    // with one console line and leaves nothing behind.
    void otherDownloadsAreRefused_data() {
        QTest::addColumn<QString>("offer");
        QTest::newRow("another origin") << "foreign";
        QTest::newRow("a program") << "exe";
        QTest::newRow("1 MiB") << "large";
    }
    void otherDownloadsAreRefused() {
        QFETCH(QString, offer);
        const ConsoleCapture console;
        QTemporaryDir downloads;
        fixture_.command(QStringLiteral("qr-scan ") + offer);
        auto* page = new QrScanPage(testContext(), false, {}, downloads.path());
        navigator_->push(page);
        // The refusal line is the sign that the download has been decided. Looking at the saved
        // files earlier would pass merely because nothing had arrived yet.
        QTRY_COMPARE_WITH_TIMEOUT(console.lines(QStringLiteral("QR browser: refused")).size(), 1,
                                  browserWait);
        QCOMPARE(page->webView()->browser()->savedFiles(), QStringList());
        QCoro::waitFor(page->webView()->close());
        QCOMPARE(filesIn(downloads.path()), QStringList());
        // Counted again after the close, in case ending the browser added a second line.
        QCOMPARE(console.lines(QStringLiteral("QR browser: refused")).size(), 1);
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
        QString caFile;
        if (foreignFile) {
            const std::optional<WebAuthority> stranger = WebAuthority::make();
            QVERIFY(stranger);
            caFile = scratch_.filePath(QStringLiteral("stranger.pem"));
            // The file closes at the end of this block, so the certificate is on disk before the
            // view is made.
            QFile file(caFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stranger->authorityPem());
        }
        QrWebView::WebHost host = webHost();
        // Only the authority differs from the tests that load the page, so a failed load comes
        // down to trust and not to the address.
        host.caFile = caFile;
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"), host);
        navigator_->push(view);
        // Waits for either outcome; waiting for false alone would hide a successful load behind a
        // timeout.
        QTRY_VERIFY_WITH_TIMEOUT(view->browser() && view->browser()->loaded().has_value(),
                                 browserWait);
        QCOMPARE(view->browser()->loaded(), std::optional<bool>(false));
        QVERIFY(view->browser()->title() != QLatin1String("QR scan"));
    }

    // A browser that crashes leaves the program running: one console line,
    // and the indicator back in the page area.
    void browserCrashLeavesTheProgram() {
#ifndef Q_OS_LINUX
        QSKIP("ends the browser with a signal");
#else
        const ConsoleCapture console;
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"), webHost());
        navigator_->push(view);
        QTRY_VERIFY_WITH_TIMEOUT(showsLoadedPage(view, QStringLiteral("QR scan")), browserWait);
        // SIGKILL cannot be caught, so the browser gets no chance to shut down in order. kill
        // returning 0 means that the signal was sent.
        QVERIFY(::kill(pid_t(view->browser()->processId()), SIGKILL) == 0);
        QTRY_COMPARE(console.lines(QStringLiteral("ERR: the QR browser crashed")).size(), 1);
        QTRY_VERIFY(!view->showsPage());
        QVERIFY(view->progress()->isVisible());
        QCOMPARE(view->titleLabel()->text(), word("qr_scan_msg"));
#endif
    }

    // Without its browser the view says so once and keeps its indicator.
    void missingBrowserKeepsTheIndicator() {
        QTemporaryDir empty;
        // Must come before the view is pushed, as that starts the browser. The folder holds no
        // program, so the start fails.
        QrBrowserProcess::setFolders({empty.path()});
        const ConsoleCapture console;
        auto* view = new QrWebView(false, QStringLiteral("qr_scan_msg"), webHost());
        navigator_->push(view);
        // Counts every captured line, not just matching ones, so any further message fails the
        // test.
        QTRY_COMPARE(console.lines().size(), 1);
        // The console line may come before the view has built its widgets, which the checks below
        // need.
        QTRY_VERIFY(view->buildCount() > 0);
        const QString line = console.lines().constFirst();
        QVERIFY(line.startsWith(QLatin1String("ERR: the QR browser cannot start: ")));
        QVERIFY(line.contains(QrBrowserProcess::programName()));
        QVERIFY(!view->isInitialised());
        QVERIFY(!view->showsPage());
        QVERIFY(view->progress()->isVisible());
        QCOMPARE(view->titleLabel()->text(), word("qr_scan_msg"));
    }

private:
    QrWebView::WebHost webHost() const {
        return {testContext().installation().webHost, testContext().installation().webCaFile,
                scratch_.path()};
    }

    // Members are destroyed in reverse order, so the screen goes first, then the session, and this
    // folder is removed last.
    QTemporaryDir scratch_;
    SessionFixture fixture_;
    QWidget screen_;
    ZelvoNavigator* navigator_ = nullptr;
};

// Creates the application before the test object, which the QWidget member needs. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestQrScanPage)
#include "tst_qr_scan_page.moc"

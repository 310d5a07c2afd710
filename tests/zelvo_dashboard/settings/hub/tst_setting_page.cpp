/*
 * Runs the settings hub against a simulated controller and checks which entries it shows as the
 * connection changes, and what its entries and dialogs do. One simulator, one screen and one
 * navigator serve the whole class; a test logs in when it needs a session, builds its own
 * SettingPage and makes it the sole page with replaceAll(). Hub changes that arrive through the
 * event loop are polled with the QTRY macros. Simulator commands cause the failures, and cleanup()
 * closes overlays, session and pages between tests.
 */
#include "app_context_fixture.h"
#include "console_capture_fixture.h"
#include "controls/selectable_list.h"
#include "controls/zelvo_text_button.h"
#include "dialogs/modal_overlay.h"
#include "document_store.h"
#include "navigator_screen_fixture.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "screen_test_fixture.h"
#include "session_fixture.h"
#include "settings/building/building_info_page.h"
#include "settings/hub/language_page.h"
#include "settings/hub/setting_page.h"
#include "settings/layout/layout_edit_page.h"
#include "sim_app.h"
#include "startup/start_page.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "style/words.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

namespace {

// The tests compare these lists as a whole with shownEntries(), so the order of the entries counts
// as well as their presence.
const QStringList alwaysShown{QStringLiteral("lang"), QStringLiteral("ctrl"),
                              QStringLiteral("term_cond"), QStringLiteral("privacy_policy"),
                              QStringLiteral("exit")};
const QStringList allEntries{QStringLiteral("lang"),          QStringLiteral("ctrl"),
                             QStringLiteral("building_info"), QStringLiteral("layout_pattern"),
                             QStringLiteral("energy_ef"),     QStringLiteral("water_ef"),
                             QStringLiteral("carbon_fp"),     QStringLiteral("health_wb"),
                             QStringLiteral("term_cond"),     QStringLiteral("privacy_policy"),
                             QStringLiteral("ver_info"),      QStringLiteral("restart"),
                             QStringLiteral("exit")};
// A configured display whose controller is away can still restart.
const QStringList configuredAway{QStringLiteral("lang"),      QStringLiteral("ctrl"),
                                 QStringLiteral("term_cond"), QStringLiteral("privacy_policy"),
                                 QStringLiteral("restart"),   QStringLiteral("exit")};

} // namespace

class TestSettingPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.startSim({QStringLiteral("--time-interval"), QStringLiteral("0")}));
        // Borrowed once from screen_ and shared by the tests, which replace its whole stack and so
        // do not depend on the pages of an earlier test.
        navigator_ = screen_.navigator();
        screen_.show();
    }
    // QTest also calls this after a test that stopped at a failed check, so a dialog, session or
    // page it left open does not reach the next test.
    void cleanup() {
        screen_.closeOverlays();
        SessionFixture::endSession();
        ZelvoPageController::clearPages();
    }

    void withoutControllerFiveEntries() {
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_COMPARE(hub->shownEntries(), alwaysShown);
        QVERIFY(hub->disconnectedIcon()->isVisible());
        QVERIFY(!hub->infoButton()->isVisible());
        QVERIFY(!hub->logoutReasonLine()->isVisible());
        QVERIFY(console_.lines().contains(QStringLiteral("no controller connected")));
        // The quarter is an integer division: a page 1930 wide would give 482, not 482.5.
        QCOMPARE(hub->sideMenuWidth(), hub->pageSize().width() / 4);
    }

    // A language chosen on its page relabels the hub at once.
    void languageRelabelsTheHub() {
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_VERIFY(hub->entry(QStringLiteral("exit")));
        const QString english = hub->entry(QStringLiteral("exit"))->shownLabel();
        hub->entry(QStringLiteral("lang"))->click();
        // Read without polling, so the click has to put the language page on top before it
        // returns; its list may come later and is waited for below.
        auto* page = qobject_cast<LanguagePage*>(ZelvoPageController::instance().top());
        QVERIFY(page);
        QTRY_VERIFY(page->list());
        QTest::mouseClick(page->list()->row(QStringLiteral("ES")), Qt::LeftButton);
        QTRY_COMPARE(hub->entry(QStringLiteral("exit"))->shownLabel(),
                     word(QStringLiteral("exit")));
        QVERIFY(hub->entry(QStringLiteral("exit"))->shownLabel() != english);
        // Going back to English also leaves the shared context in the language the later tests
        // start with, since this class has no init() that resets it.
        QTest::mouseClick(page->list()->row(QStringLiteral("EN")), Qt::LeftButton);
        QTRY_COMPARE(hub->entry(QStringLiteral("exit"))->shownLabel(), english);
    }

    // The connected entries follow the connection while the hub is open.
    void followsTheConnection() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_COMPARE(hub->shownEntries(), allEntries);
        QVERIFY(hub->infoButton()->isVisible());

        // Refusal is switched on before the drop so that a reconnect cannot slip in between and
        // hide the shorter list. After "refuse off" the entries return without another login call
        // from the test.
        fixture_.command(QStringLiteral("refuse on"));
        fixture_.command(QStringLiteral("drop"));
        QTRY_COMPARE(hub->shownEntries(), configuredAway);
        QVERIFY(hub->disconnectedIcon()->isVisible());
        QVERIFY(!hub->infoButton()->isVisible());

        fixture_.command(QStringLiteral("refuse off"));
        // The wait is 10 seconds, above the 5 seconds a plain QTRY_COMPARE allows, because the
        // session first has to come back by itself.
        QTRY_COMPARE_WITH_TIMEOUT(hub->shownEntries(), allEntries, 10000);
        QVERIFY(hub->infoButton()->isVisible());
    }

    // A session that cannot read the controller's settings says why in the
    // hub, until a session is ready again.
    void settingsFailureShowsInTheHub() {
        fixture_.command(QStringLiteral("malformed fat-points mplist"));
        // The preparation outlasts the refusal of the large list.
        SessionTimings::setScale(SessionFixture::timingScale * SessionFixture::slowBuild);
        // The scale is process-wide; the guard puts it back on every way out, including a failed
        // check, which returns from the function early.
        const auto restore =
            qScopeGuard([] { SessionTimings::setScale(SessionFixture::timingScale); });
        // Computed after setScale(), so that the limit can follow the lengthened preparation. A
        // count of 4000 would give 4000 * 3 + 10000 = 22000 ms.
        const int wait = int(SessionTimings::preparation().count()) * 3 + 10'000;
        const auto controller = fixture_.controller();
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        // The login is started but not awaited, because the reason line has to be watched while
        // the attempt is still going on. With the hub as context object, the empty callback is not
        // called once the hub is gone.
        QCoro::connect(controller->login(QStringLiteral("demo"), QStringLiteral("demo")), hub,
                       [](bool) {});
        QTRY_VERIFY_WITH_TIMEOUT(hub->logoutReasonLine()->isVisible(), wait);
        QCOMPARE(hub->logoutReasonLine()->text(),
                 QStringLiteral("The controller's settings are too large to load"));
        // The test makes no second login call: the line has to disappear through the session's own
        // further attempt, and the status below confirms that it got there.
        QTRY_VERIFY_WITH_TIMEOUT(!hub->logoutReasonLine()->isVisible(), wait);
        QCOMPARE(controller->loginStatus()->value(), QStringLiteral("login"));
    }

    void controllerDialogShowsItsDescription() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        // Published after the login, so the dialog shows these values and not those the session
        // brought.
        testContext().cells().publish(CellName::controllerInfo,
                                      Json{{"name", "Harbourside"}, {"location", "Pier 7"}});
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_VERIFY(hub->infoButton()->isVisible());
        ModalOverlay* dialog = hub->showControllerDialog();
        QVERIFY(dialog);
        // The lambda copies the pointer it finds now and stays tied to this first dialog; the
        // second one further down is therefore searched directly.
        const auto value = [dialog](const char* key) {
            return dialog->panel()->findChild<QLabel*>(QString::fromLatin1(key))->text();
        };
        QCOMPARE(value("controller_name"), QStringLiteral("Harbourside"));
        QCOMPARE(value("input_location"), QStringLiteral("Pier 7"));
        // The first document has no "size": the label still exists, but its text is empty.
        QCOMPARE(value("floor_size"), QString());
        dialog->finish();

        // A floor area given as a number reads as the header reads it.
        testContext().cells().publish(CellName::controllerInfo,
                                      Json{{"name", "Harbourside"}, {"size", 1500.5}});
        // A dialog is opened anew to read the changed document; the first was finished before the
        // publish, so two do not lie over each other.
        dialog = hub->showControllerDialog();
        QCOMPARE(dialog->panel()->findChild<QLabel*>(QStringLiteral("floor_size"))->text(),
                 QStringLiteral("1500.5"));
        dialog->finish();
    }

    // The building entry hands the stored unlock password to its page; the
    // layout entry first publishes an empty layout when there is none, so
    // that the editor starts from the default pattern.
    void buildingAndLayoutEntries() {
        const QString layoutFile =
            QDir(fixture_.sim().stateDir())
                .filePath(QStringLiteral("documents/") +
                          DocumentStore::fileName(QStringLiteral("demo_db_layout.json")));
        // The bytes are read before the file is removed, as they are the sole copy from which the
        // guard below can put the layout back.
        QFile stored(layoutFile);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray storedLayout = stored.readAll();
        stored.close();
        QVERIFY(QFile::remove(layoutFile));
        // Later tests use the same simulator and its state directory, so the file is rewritten
        // even when a check fails. The guard is declared after the file and the bytes it refers to
        // and is therefore destroyed before them.
        const auto restore = qScopeGuard([&stored, &storedLayout] {
            if (stored.open(QIODevice::WriteOnly)) {
                stored.write(storedLayout);
            }
        });
        // A layout cell left by an earlier test would spoil the check for its absence below, so
        // the cells are emptied before the login fills them.
        testContext().cells().clear();
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        QVERIFY(QCoro::waitFor(
            testContext().localSettings().setUnlockPassword(QStringLiteral("orchid"))));
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_VERIFY(hub->entry(QStringLiteral("building_info")) &&
                    hub->entry(QStringLiteral("building_info"))->isVisible());
        hub->entry(QStringLiteral("building_info"))->click();
        QTRY_VERIFY(qobject_cast<BuildingInfoPage*>(ZelvoPageController::instance().top()));
        auto* building = qobject_cast<BuildingInfoPage*>(ZelvoPageController::instance().top());
        QCOMPARE(building->unlockPassword()->value(), QStringLiteral("orchid"));

        // The cell is absent before the tap and holds an empty value after it, which shows that
        // the tap itself published it. The hub's button is still reachable here although the
        // building page lies on top.
        QVERIFY(!testContext().cells().find(QString(CellName::layoutSettings)));
        hub->entry(QStringLiteral("layout_pattern"))->click();
        QTRY_VERIFY(qobject_cast<LayoutEditPage*>(ZelvoPageController::instance().top()));
        const auto layout = testContext().cells().jsonCell(QString(CellName::layoutSettings));
        QVERIFY(layout->value() && layout->value()->empty());
        auto* editor = qobject_cast<LayoutEditPage*>(ZelvoPageController::instance().top());
        QCOMPARE(editor->pattern(), QString(LayoutEditPage::defaultPattern));
    }

    // The installation's default unlock password is known to every installer:
    // the hub says so until it is changed.
    void warnsOfTheDefaultUnlockPassword() {
        LocalSettings& settings = testContext().localSettings();
        const QString initial = testContext().installation().initialUnlockPassword;
        // Stores the installation's own initial value, whatever it is, so the test holds no copy
        // of the password.
        QVERIFY(QCoro::waitFor(settings.setUnlockPassword(initial)));
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_VERIFY(hub->defaultPasswordWarning()->isVisible());
        QCOMPARE(hub->defaultPasswordWarning()->text(),
                 word(QStringLiteral("default_unlock_passwd")));
        QVERIFY(QCoro::waitFor(settings.setUnlockPassword(QStringLiteral("lotus"))));
        // A new hub is built for the changed password; whether an already open hub drops its
        // warning is not tested here.
        hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_VERIFY(hub->entry(QStringLiteral("exit"))->isVisible());
        // A hidden warning could also mean that the hub has not yet looked at the password. The
        // test therefore waits for the entries and a further 100 ms before it takes the absence as
        // the answer.
        QTest::qWait(100);
        QVERIFY(!hub->defaultPasswordWarning()->isVisible());
    }

    // Refusing to exit changes nothing; restart runs the start-up anew.
    void refusedExitAndRestart() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        // This cell is the marker for both halves of the test: it has to survive the refused exit
        // and be gone after the restart.
        testContext().cells().publish(CellName::controllerInfo, Json{{"name", "Harbourside"}});
        auto* hub = new SettingPage(testContext());
        navigator_->replaceAll(hub);
        QTRY_COMPARE(hub->shownEntries(), allEntries);

        hub->entry(QStringLiteral("exit"))->click();
        QTRY_COMPARE(ModalOverlay::openOn(screen_.screen()).size(), 1);
        // The key goes to the overlay itself; the size check above guarantees that constFirst()
        // has an element.
        QTest::keyClick(ModalOverlay::openOn(screen_.screen()).constFirst(), Qt::Key_Escape);
        QTRY_VERIFY(ModalOverlay::openOn(screen_.screen()).isEmpty());
        QCOMPARE(navigator_->top(), hub);
        QVERIFY(testContext().cells().find(QString(CellName::controllerInfo)));

        hub->entry(QStringLiteral("restart"))->click();
        QTRY_VERIFY(qobject_cast<StartPage*>(navigator_->top()));
        // A count of 1 shows that the start page took the hub's place and was not pushed on top of
        // it.
        QCOMPARE(navigator_->count(), 1);
        QVERIFY(!testContext().cells().find(QString(CellName::controllerInfo)));
    }

private:
    // Declared first, so it is constructed before the simulator fixture and the screen and
    // destroyed after them.
    ConsoleCapture console_;
    SessionFixture fixture_;
    NavigatorScreen screen_;
    // Owned by screen_, null until initTestCase() has run.
    ZelvoNavigator* navigator_ = nullptr;
};

QTEST_MAIN(TestSettingPage)
#include "tst_setting_page.moc"

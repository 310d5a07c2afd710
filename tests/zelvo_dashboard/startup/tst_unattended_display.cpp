/*
 * Plays a display that nobody touches against a simulator told to refuse connections, reject the
 * login or drop the link, and checks which page, figures and marker text result. A test calls
 * fixture_.controller(), sets the fault where the start should meet it, and lets run() put up a
 * start page; retrying checks then wait for the dashboard to become the navigator's top page. The
 * tests share one simulator, screen, navigator and console log, so cleanup takes the fault modes
 * back and log lines are compared as counts. Long waits are written in the product's time and
 * multiplied by SessionFixture::timingScale.
 */
#include "app_context_fixture.h"
#include "controls/zelvo_text_button.h"
#include "dashboard/dashboard_page.h"
#include "dashboard/footer/display_logo.h"
#include "dashboard/header/offline_marker.h"
#include "dashboard/unlock/unlock_dialog.h"
#include "data/data_set_names.h"
#include "data/kept_figures.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "session/login_keeper.h"
#include "session_fixture.h"
#include "settings/hub/setting_page.h"
#include "sim_app.h"
#include "startup/start_page.h"
#include "startup_fixture.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "style/words.h"
#include "tiles/carbon/carbon_fp_tile_live.h"
#include "tiles/parts/line_graph_tile_widget.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Milliseconds, and only an upper limit: the retrying checks go on as soon as their condition
// holds.
constexpr int startTimeout = 20000;

// The two series add up to 11, 22, 33 and 44 for the four years, so a total tells its year: 33 is
// 3 + 30 of 2023, 22 is 2 + 20 of 2022.
const Json newCarbon =
    Json::parse(R"({"years": ["2021", "2022", "2023", "2024"], )"
                R"("levelData": {"1": {"name": "Electricity", "data": [1, 2, 3, 4]}, )"
                R"("2": {"name": "Gas", "data": [10, 20, 30, 40]}}})");

// The result is null while nothing has been loaded under the name, which
// controllerAwayWithNothingKept checks for; test it or wait for the load before using it.
JsonSnapshot valueOf(QLatin1StringView name) {
    return testContext().cells().jsonCell(QString(name))->value();
}

} // namespace

// A configured lobby display left alone: the controller away at start, back
// later, refusing the login, or dropping the link while tiles are open.
class TestUnattendedDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        navigator_ = StartupFixture::setUp(fixture_, screen_, logFile());
        // A failure here keeps Qt Test from running the tests, so they and cleanup can use
        // navigator_ without a check.
        QVERIFY(navigator_);
    }
    void cleanup() {
        // The dashboard goes before the session it works with is ended. With false the new start
        // page only fills the screen, whereas run() passes true to begin a start-up.
        navigator_->replaceAll(new StartPage(testContext(), false));
        SessionFixture::endSession();
        // Both modes are switched off whichever test ran, also after one that failed halfway, or
        // the next start would meet the old fault.
        fixture_.command(QStringLiteral("refuse off"));
        fixture_.command(QStringLiteral("login-result off"));
    }

    // The controller away at start: the dashboard with the figures of the
    // last load and the marker naming when they were loaded; never the
    // settings. Then the controller comes back by itself, 90 s later.
    void controllerAwayAtStartThenBack() {
        fixture_.controller();
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        // Waits for the first load to finish; the time, the file and the figures read below belong
        // to it.
        QTRY_VERIFY(KeptFigures::of(testContext()).live());
        const QString keptAt =
            KeptFigures::of(testContext()).savedAt().time().toString(QStringLiteral("HH:mm"));
        QVERIFY(QFile::exists(KeptFigures::of(testContext()).filePath()));
        // Copies of the contents, since the cells are filled anew by the second start.
        const Json keptDay = *valueOf(DataSetName::energy24hState);
        const QString keptLogo = testContext().cells().find<QString>(CellName::logo)->value();
        QVERIFY(!keptDay.empty());
        QVERIFY(!keptLogo.isEmpty());

        navigator_->replaceAll(new StartPage(testContext(), false));
        SessionFixture::endSession();
        // Set before the second start, so nothing it shows can come from a new load.
        fixture_.command(QStringLiteral("refuse on"));
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        auto* dashboard = navigator_->top();
        QVERIFY(navigator_->findChildren<SettingPage*>().isEmpty());
        QTRY_VERIFY(dashboard->findChild<OfflineMarker*>());
        const OfflineMarker* marker = dashboard->findChild<OfflineMarker*>();
        QTRY_VERIFY(marker->offline());
        QCOMPARE(marker->text(), word(QStringLiteral("offline_since")).arg(keptAt));
        QVERIFY(*valueOf(DataSetName::energy24hState) == keptDay);
        QCOMPARE(testContext().cells().find<QString>(CellName::logo)->value(), keptLogo);
        // The figures equal the loaded ones and still must not count as live, because they are the
        // kept ones.
        QVERIFY(!KeptFigures::of(testContext()).live());

        // 90 s later the controller is there again: no touch, no restart.
        QTest::qWait(int(90'000 * SessionFixture::timingScale));
        // Still offline after the wait, so the recovery below is due to the controller's return
        // and not to the time that passed.
        QVERIFY(marker->offline());
        fixture_.command(QStringLiteral("refuse off"));
        QTRY_VERIFY_WITH_TIMEOUT(KeptFigures::of(testContext()).live(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!marker->offline(), 10000);
        // The same page object as before: the figures turn live in place, without a new dashboard.
        QCOMPARE(navigator_->top(), dashboard);
        QVERIFY(navigator_->findChildren<SettingPage*>().isEmpty());
    }

    // Nothing kept: the header, the PC's clock, the marker and empty tiles.
    void controllerAwayWithNothingKept() {
        // The result is not checked, as a file that is already missing serves just as well.
        QFile::remove(KeptFigures::of(testContext()).filePath());
        fixture_.controller();
        fixture_.command(QStringLiteral("refuse on"));
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        QTRY_VERIFY(navigator_->top()->findChild<OfflineMarker*>());
        QTRY_VERIFY(navigator_->top()->findChild<OfflineMarker*>()->offline());
        // No data at all, rather than an empty document or zeros.
        QVERIFY(!valueOf(DataSetName::energy24hState));
        QVERIFY(navigator_->findChildren<SettingPage*>().isEmpty());
    }

    // A refused account is never tried again by itself: retrying a wrong
    // password can lock it. The word shows; the settings need the password.
    void refusedAccountAtStart() {
        fixture_.controller();
        fixture_.command(QStringLiteral("login-result wrong_passwd"));
        // Earlier tests may have left retry lines in the shared log, so only the difference
        // counts.
        const int tries = retryLines();
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        auto* dashboard = navigator_->top();
        QTRY_VERIFY(dashboard->findChild<OfflineMarker*>());
        const OfflineMarker* marker = dashboard->findChild<OfflineMarker*>();
        QTRY_VERIFY(marker->text().endsWith(word(QStringLiteral("wrong_passwd"))));
        // Ten minutes of the product's time.
        QTest::qWait(int(600'000 * SessionFixture::timingScale));
        QCOMPARE(retryLines(), tries);
        // The unchanged count covers the ten minutes only; this rules out a retry set for later.
        QVERIFY(!dashboard->findChild<LoginKeeper*>()->retryPending());
        QVERIFY(navigator_->findChildren<SettingPage*>().isEmpty());

        // The simulator still rejects the account here, so the right password has to open the
        // settings without a login at the controller, and the wrong one must not.
        DisplayLogo* logo = dashboard->findChild<DisplayLogo*>();
        logo->unlockDialog()->open();
        logo->unlockDialog()->password()->set(QStringLiteral("wrong"));
        QCoro::waitFor(logo->unlockDialog()->unlock());
        QVERIFY(navigator_->findChildren<SettingPage*>().isEmpty());
        logo->unlockDialog()->open();
        logo->unlockDialog()->password()->set(QStringLiteral("tulip"));
        QCoro::waitFor(logo->unlockDialog()->unlock());
        QTRY_VERIFY(qobject_cast<SettingPage*>(navigator_->top()));
        // The stored login can be used again from there.
        QVERIFY(!qobject_cast<SettingPage*>(navigator_->top())->entry("restart")->isHidden());
    }

    // One cell per name: a re-login writes the controller's documents into
    // the cells that open tiles watch.
    void openTilesFollowARelogin() {
        fixture_.controller();
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        QTRY_VERIFY(KeptFigures::of(testContext()).live());
        AppContext& access = testContext();
        // The cells are held from before the link drops and looked up again afterwards. A tile
        // goes on watching the cell it found, so a re-login that made new cells would leave it
        // with old figures.
        const auto carbonCell = access.cells().jsonCell(QString(CellName::carbonSettings));
        const auto layoutCell = access.cells().jsonCell(QString(CellName::layoutSettings));
        const auto buildingCell = access.cells().jsonCell(QString(CellName::buildingSettings));
        TileBodyRequest request(testContext());
        request.category = QStringLiteral("carbon_fp");
        request.entry = Json{{"width", 3}, {"height", 1}};
        request.tileKey = QStringLiteral("3");
        request.dimensions = QSize(3, 1);
        request.screenSize = screen_.size();
        CarbonFpTileLive tile(request);
        // Were the total 33 already, the wait below would pass without the new document.
        QVERIFY(!tile.graph() || tile.graph()->values().total != 33.0);

        // Changed in copies, so the cells can only get the new values by way of the controller.
        Json layout = *layoutCell->value();
        layout["changed"] = true;
        Json building = *buildingCell->value();
        building["name"] = "Renamed Tower";
        const auto controller = access.current();
        // The documents go over the session that is still open, so all three saves must be done
        // before the drop.
        QVERIFY(QCoro::waitFor(controller->api().saveJsonFile("demo_db_carbonfp.json", newCarbon)));
        QVERIFY(QCoro::waitFor(controller->api().saveJsonFile("demo_db_layout.json", layout)));
        QVERIFY(QCoro::waitFor(controller->api().saveJsonFile("demo_db_info.json", building)));
        // No page is replaced after this; the display has to log in again by itself.
        fixture_.command(QStringLiteral("drop"));
        // The last complete year of the controller's clock (2024) and the one before.
        QTRY_VERIFY_WITH_TIMEOUT(tile.graph() && tile.graph()->values().total == 33.0, 15000);
        QCOMPARE(tile.graph()->values().previousTotal, 22.0);
        QCOMPARE(access.cells().jsonCell(QString(CellName::carbonSettings)), carbonCell);
        QCOMPARE(access.cells().jsonCell(QString(CellName::layoutSettings)), layoutCell);
        QCOMPARE(JsonValue::boolean(*layoutCell->value(), "changed"), true);
        QCOMPARE(access.cells().jsonCell(QString(CellName::buildingSettings)), buildingCell);
        QCOMPARE(JsonValue::text(*buildingCell->value(), "name"), "Renamed Tower");
    }

private:
    void run() { navigator_->replaceAll(new StartPage(testContext(), true)); }
    QString logFile() const { return log_.filePath(QStringLiteral("console.log")); }
    // The text has to match the logged line exactly: with any other, both counts in
    // refusedAccountAtStart would be 0 and agree.
    int retryLines() const {
        return StartupFixture::count(logFile(), "Trying the stored login again");
    }

    // Members are destroyed from the last to the first, so the log's directory outlives the screen
    // and the fixture.
    QTemporaryDir log_;
    SessionFixture fixture_;
    QWidget screen_;
    ZelvoNavigator* navigator_ = nullptr;
};

// Creates the application object before the test object, which screen_ needs, being a widget held
// as a member.
QTEST_MAIN(TestUnattendedDisplay)
#include "tst_unattended_display.moc"

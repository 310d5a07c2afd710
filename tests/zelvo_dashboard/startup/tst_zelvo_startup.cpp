#include "app_context_fixture.h"
#include "dashboard/dashboard_page.h"
#include "dashboard/footer/display_tips.h"
#include "dashboard/header/display_date_time.h"
#include "dashboard/header/offline_marker.h"
#include "data/data_set_names.h"
#include "dialogs/modal_overlay.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "session_fixture.h"
#include "settings/hub/setting_page.h"
#include "sim_app.h"
#include "startup/start_page.h"
#include "startup/tips_download.h"
#include "startup/zelvo_startup.h"
#include "startup_fixture.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "watchdog/restart_script.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int startTimeout = 20000;

qint64 version(const JsonSnapshot& tips) {
    return tips ? JsonValue::integer(*tips, "version").value_or(-1) : -1;
}

} // namespace

class TestZelvoStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        navigator_ = StartupFixture::setUp(fixture_, screen_, logFile());
        QVERIFY(navigator_);
    }
    void cleanup() {
        SessionFixture::endSession();
        fixture_.command(QStringLiteral("delay 0"));
        fixture_.command(QStringLiteral("tips serve"));
    }

    // First start on a PC without a controller: the language, the script,
    // the tips and the unlock password, then the settings over the start page.
    void firstStartOnACleanPc() {
        QFile::remove(scriptPath());
        AppContext& access = testContext();
        QVERIFY(!access.localSettings().lang());
        auto* start = run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SettingPage*>(navigator_->top()), startTimeout);
        QVERIFY(navigator_->contains(start));
        QCOMPARE(access.localSettings().lang(), "EN");
        QVERIFY(QFile::exists(scriptPath()));
        QVERIFY(version(access.tipslist()) >= 0);
        QVERIFY(QFile::exists(TipsDownload::of(testContext()).keptPath()));
        QTRY_COMPARE(QCoro::waitFor(access.localSettings().unlockPassword()), "tulip");
        QVERIFY(ModalOverlay::openOn(&screen_).isEmpty());
    }

    void keepsAStoredUnlockPassword() {
        AppContext& access = testContext();
        QVERIFY(QCoro::waitFor(access.localSettings().setUnlockPassword(QStringLiteral("lotus"))));
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SettingPage*>(navigator_->top()), startTimeout);
        QTest::qWait(200);
        QCOMPARE(QCoro::waitFor(access.localSettings().unlockPassword()), "lotus");
    }

    // A stored login: everything the dashboard shows is loaded before it
    // replaces the start page, and the waiting overlay is gone.
    void loginLoadsTheDataAndShowsTheDashboard() {
        fixture_.controller();
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        QTRY_COMPARE(navigator_->count(), 1);
        AppContext& access = testContext();
        for (const QLatin1StringView name : CellName::certificates) {
            const auto cell = access.cells().find<QString>(name);
            QVERIFY2(cell && !cell->value().isEmpty(), name.data());
        }
        QVERIFY(!access.cells().find<QString>(CellName::logo)->value().isEmpty());
        QVERIFY(access.cells().find<qint64>(CellName::oldestEnergy)->value() > 0);
        const JsonSnapshot info =
            access.cells().jsonCell(QString(CellName::controllerInfo))->value();
        QVERIFY(info && !info->empty());
        const JsonSnapshot day =
            access.cells().jsonCell(QString(DataSetName::energy24hState))->value();
        QVERIFY(day && !day->empty());
        QVERIFY(ModalOverlay::openOn(&screen_).isEmpty());
    }

    // The header tells when the clock stands still or the session is gone,
    // and stops telling when the controller is back.
    void offlineMarkerFollowsTheController() {
        fixture_.controller();
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        QTRY_VERIFY(navigator_->top()->findChild<OfflineMarker*>());
        const OfflineMarker* marker = navigator_->top()->findChild<OfflineMarker*>();
        QTRY_VERIFY_WITH_TIMEOUT(!marker->offline(), 5000);
        fixture_.command(QStringLiteral("time-events stop"));
        QTRY_VERIFY_WITH_TIMEOUT(marker->offline(), 15000);
        fixture_.command(QStringLiteral("time-events resume"));
        QTRY_VERIFY_WITH_TIMEOUT(!marker->offline(), 30000);
        fixture_.command(QStringLiteral("drop"));
        QTRY_VERIFY_WITH_TIMEOUT(marker->offline(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!marker->offline(), 30000);
    }

    // A controller that answers every image with an empty text: no
    // certificates, but a logo cell with the empty text.
    void emptyImageReplies() {
        const QDir images(QFileInfo(fixture_.sim().webAuthorityFile()).dir().filePath("images"));
        QStringList names;
        for (int index = 1; index <= 4; ++index) {
            names << QStringLiteral("demo_Cert%1.png").arg(index);
        }
        names << QStringLiteral("demo_Logo.png");
        QHash<QString, QByteArray> kept;
        for (const QString& name : std::as_const(names)) {
            QFile file(images.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            kept.insert(name, file.readAll());
            QVERIFY(file.resize(0));
        }
        fixture_.controller();
        run();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardPage*>(navigator_->top()), startTimeout);
        AppContext& access = testContext();
        // The tips display watches the certificate cells; none holds a picture.
        for (const QLatin1StringView name : CellName::certificates) {
            const auto cell = access.cells().find<QString>(name);
            QVERIFY(!cell || cell->value().isEmpty());
        }
        const auto logo = access.cells().find<QString>(CellName::logo);
        QVERIFY(logo && logo->value().isEmpty());
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            QFile file(images.filePath(it.key()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
    }

    // The start page replaced while the login waits: nothing follows it.
    void startPageReplacedDuringTheLogin() {
        fixture_.controller();
        testContext().setCurrent(nullptr);
        fixture_.command(QStringLiteral("delay 400"));
        run();
        QTRY_VERIFY_WITH_TIMEOUT(testContext().current() != nullptr, startTimeout);
        auto* other = new StartPage(testContext(), false);
        navigator_->replaceAll(other);
        QTest::qWait(3000);
        QCOMPARE(navigator_->top(), other);
        QCOMPARE(navigator_->count(), 1);
        QVERIFY(!testContext().cells().find<QString>(CellName::logo));
        QVERIFY(!testContext().cells().find<JsonSnapshot>(CellName::controllerInfo));
    }

    // After a power cycle the stored language's number and date formats come
    // back with it, not the system's.
    void storedLanguageBringsItsFormats() {
        QCoro::waitFor(testContext().setLang(QStringLiteral("JP")));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        run();
        QTRY_COMPARE_WITH_TIMEOUT(QLocale().name(), DisplayDateTime::locale("JP").name(),
                                  startTimeout);
        QVERIFY(QLocale().name() != QLatin1String("en_US"));
        QCoro::waitFor(testContext().setLang(QStringLiteral("EN")));
        DisplayDateTime::applyLocale(QStringLiteral("EN"));
        navigator_->replaceAll(new QWidget);
    }

    // The start page taken off the screen while the start-up waits for the
    // tips: no controller is made and no login tried.
    void startPageGoneBeforeTheLogin() {
        fixture_.controller();
        testContext().setCurrent(nullptr);
        QFile::remove(TipsDownload::of(testContext()).keptPath());
        testContext().setTipslist(JsonValue::snapshot(Json::object()));
        fixture_.command(QStringLiteral("tips refuse"));
        fixture_.command(QStringLiteral("tips-version 9"));
        const int before = connectionErrors();
        StartPage* page = run();
        QTRY_VERIFY_WITH_TIMEOUT(connectionErrors() > before, startTimeout);
        // Off the navigator, still alive: the download's guard stays.
        const std::unique_ptr<StartPage> away(page);
        away->setParent(nullptr);
        navigator_->replaceAll(new QWidget);
        fixture_.command(QStringLiteral("tips serve"));
        QTRY_COMPARE_WITH_TIMEOUT(version(testContext().tipslist()), 9, startTimeout);
        QTest::qWait(500);
        QVERIFY(!testContext().current());
    }

    // A waiting context that goes takes its call with it; with nobody
    // waiting and nothing kept the retries stop.
    void downloadWaitingForAContextThatWent() {
        QFile::remove(TipsDownload::of(testContext()).keptPath());
        testContext().setTipslist(JsonValue::snapshot(Json::object()));
        fixture_.command(QStringLiteral("tips refuse"));
        const int before = connectionErrors();
        bool called = false;
        {
            QObject guard;
            TipsDownload::of(testContext()).load(&guard, [&called] { called = true; });
            QTRY_COMPARE_WITH_TIMEOUT(connectionErrors() - before, 1, 10000);
        }
        fixture_.command(QStringLiteral("tips serve"));
        QTest::qWait(int(3 * SessionTimings::tipsRetry().count()));
        QVERIFY(!called);
        QCOMPARE(connectionErrors() - before, 1);
        QVERIFY(testContext().tipslist()->empty());
        QVERIFY(!TipsDownload::of(testContext()).retriesInBackground());
    }

    // Without a kept copy the start-up waits for the web host: two failures,
    // two lines, then the document.
    void downloadFailingTwiceThenSucceeding() {
        QFile::remove(TipsDownload::of(testContext()).keptPath());
        testContext().setTipslist(JsonValue::snapshot(Json::object()));
        fixture_.command(QStringLiteral("tips refuse"));
        fixture_.command(QStringLiteral("tips-version 7"));
        const int before = connectionErrors();
        QObject guard;
        bool done = false;
        TipsDownload::of(testContext()).load(&guard, [&done] { done = true; });
        QTRY_COMPARE_WITH_TIMEOUT(connectionErrors() - before, 2, 10000);
        QVERIFY(!done);
        fixture_.command(QStringLiteral("tips serve"));
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(connectionErrors() - before, 2);
        QCOMPARE(version(testContext().tipslist()), 7);
    }

    // With a kept copy the start goes on at once; the download follows later.
    void keptCopyWhileTheHostIsAway() {
        QVERIFY(QFile::exists(TipsDownload::of(testContext()).keptPath()));
        testContext().setTipslist(JsonValue::snapshot(Json::object()));
        fixture_.command(QStringLiteral("tips http-500"));
        QObject guard;
        bool loaded = false;
        TipsDownload::of(testContext()).load(&guard, [&loaded] { loaded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
        QCOMPARE(version(testContext().tipslist()), 7);
        QVERIFY(TipsDownload::of(testContext()).retriesInBackground());
        fixture_.command(QStringLiteral("tips-version 8"));
        fixture_.command(QStringLiteral("tips serve"));
        QTRY_COMPARE_WITH_TIMEOUT(version(testContext().tipslist()), 8, 10000);
        QVERIFY(!TipsDownload::of(testContext()).retriesInBackground());
    }

    // A download ahead of the start-up's serves its next load without a
    // second request; a failed one leaves the asking to the load.
    void prefetchServesTheNextLoad() {
        TipsDownload& tips = TipsDownload::of(testContext());
        fixture_.command(QStringLiteral("tips-version 11"));
        fixture_.command(QStringLiteral("tips serve"));
        tips.prefetch();
        QTRY_COMPARE_WITH_TIMEOUT(version(testContext().tipslist()), 11, 10000);
        fixture_.command(QStringLiteral("tips refuse"));
        const int before = connectionErrors();
        QObject guard;
        int loads = 0;
        tips.load(&guard, [&loads] { ++loads; });
        QCOMPARE(loads, 1);
        QCOMPARE(connectionErrors(), before);

        tips.prefetch();
        QTRY_COMPARE_WITH_TIMEOUT(connectionErrors() - before, 1, 10000);
        tips.load(&guard, [&loads] { ++loads; });
        QCOMPARE(loads, 1);
        // Refused again: the kept copy lets the start go on.
        QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 10000);
        QCOMPARE(connectionErrors() - before, 2);
        QCOMPARE(version(testContext().tipslist()), 11);
        fixture_.command(QStringLiteral("tips serve"));
        QTRY_VERIFY_WITH_TIMEOUT(!tips.retriesInBackground(), 10000);
    }

    // A screen below 1008 x 681 shows "device_error"; nobody may be there
    // to close it, so it closes itself and the start-up goes on.
    void smallScreenMessageClosesItself() {
        QWidget small;
        small.resize(1000, 700);
        ScreenArea::mark(&small);
        small.show();
        std::optional<bool> answer;
        QCoro::connect(ZelvoStartup::checkScreensize(&small), &small,
                       [&answer](bool tooSmall) { answer = tooSmall; });
        QTRY_COMPARE(ModalOverlay::openOn(&small).size(), 1);
        QVERIFY(!answer);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        QVERIFY(*answer);
        QVERIFY(ModalOverlay::openOn(&small).isEmpty());
        QVERIFY(!QCoro::waitFor(ZelvoStartup::checkScreensize(&screen_)));
    }

    // A building without internet access names no web host: nothing is
    // asked, the kept copy serves when there is one.
    void noWebHostGoesStraightOn() {
        QTemporaryDir dataDir;
        AppContextConfig config;
        config.dataDir = dataDir.path();
        config.installation.webHost.clear();
        AppContext access(config);
        TipsDownload tips(access);
        const int before = connectionErrors();
        int loads = 0;
        tips.load(&screen_, [&loads] { ++loads; });
        QCOMPARE(loads, 1);
        QVERIFY(access.tipslist()->empty());
        QFile kept(tips.keptPath());
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write(R"({"version": 4, "EN": []})");
        kept.close();
        tips.load(&screen_, [&loads] { ++loads; });
        QCOMPARE(loads, 2);
        QCOMPARE(version(access.tipslist()), 4);
        QVERIFY(!QCoro::waitFor(tips.refresh()));
        QCOMPARE(connectionErrors(), before);
    }

    // Midnight: the same version changes nothing; another replaces the store.
    void midnightRefresh() {
        TipsDownload& tips = TipsDownload::of(testContext());
        fixture_.command(QStringLiteral("tips-version 8"));
        bool loaded = false;
        tips.load(&screen_, [&loaded] { loaded = true; });
        QTRY_VERIFY(loaded);
        const JsonSnapshot stored = testContext().tipslist();
        const qint64 changes = tips.changed()->value();
        QVERIFY(!QCoro::waitFor(tips.refresh()));
        QCOMPARE(testContext().tipslist(), stored);
        QCOMPARE(tips.changed()->value(), changes);
        fixture_.command(QStringLiteral("tips-version 9"));
        QVERIFY(QCoro::waitFor(tips.refresh()));
        QCOMPARE(version(testContext().tipslist()), 9);
        QCOMPARE(tips.changed()->value(), changes + 1);

        // On the dashboard the controller's clock asks: at midnight only.
        DisplayTips shown(testContext());
        fixture_.command(QStringLiteral("tips-version 10"));
        testContext().cells().dateTimeInfo()->set(QDateTime(QDate(2024, 3, 15), QTime(23, 59)));
        QTest::qWait(300);
        QCOMPARE(version(testContext().tipslist()), 9);
        testContext().cells().dateTimeInfo()->set(QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
        QTRY_COMPARE(version(testContext().tipslist()), 10);

        // Once a day, whatever else the first minute brings.
        fixture_.command(QStringLiteral("tips-version 11"));
        testContext().cells().dateTimeInfo()->set(QDateTime(QDate(2024, 3, 16), QTime(0, 0, 30)));
        QTest::qWait(300);
        QCOMPARE(version(testContext().tipslist()), 10);
        testContext().cells().dateTimeInfo()->set(QDateTime(QDate(2024, 3, 17), QTime(0, 0, 1)));
        QTRY_COMPARE(version(testContext().tipslist()), 11);
    }

private:
    StartPage* run() {
        auto* page = new StartPage(testContext(), true);
        navigator_->replaceAll(page);
        return page;
    }
    static QString scriptPath() {
        return QDir(RestartScript::defaultFolder()).filePath(QString(RestartScript::fileName));
    }
    QString logFile() const { return log_.filePath(QStringLiteral("console.log")); }
    int connectionErrors() const { return StartupFixture::count(logFile(), "CONNECTION ERROR "); }

    QTemporaryDir log_;
    SessionFixture fixture_;
    QWidget screen_;
    ZelvoNavigator* navigator_ = nullptr;
};

QTEST_MAIN(TestZelvoStartup)
#include "tst_zelvo_startup.moc"

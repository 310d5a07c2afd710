/*
 * Runs updateData() of the energy tile against a controller that the rig provides, and checks
 * which requests go out, when they are retried and what ends up in the cells. The time is passed
 * in as an argument, so each test chooses the hour, day or month it needs. Commands to the rig
 * make requests fail or delay their replies, and its counters and console lines are the evidence.
 * A test either waits for the whole chain of attempts, after which the counts are final, or lets
 * it run on so that the tile can be destroyed in the middle.
 */
#include "app_context_fixture.h"
#include "data/data_set_names.h"
#include "refresh_rig_fixture.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "tiles/energy/energy_tile_live.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>

namespace {

using namespace DataSetName;

// One meter with the same value in all 24 hours: 10 stands for data worth keeping, 0 for hours
// without any.
Json hourly(double value) {
    Json list = Json::array();
    for (int hour = 0; hour < 24; ++hour) {
        list.push_back(value);
    }
    return Json{{"em-1", list}};
}

TileBodyRequest request(const char* key, QSize cells, const char* period) {
    return tileRequest("energy_ef", key, cells, period);
}

} // namespace

class TestEnergyTileRefresh : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }
    // Runs after a failed test too, so a shortened time scale or a log file does not carry over
    // into the next one.
    void cleanup() {
        SessionFixture::endSession();
        SessionTimings::setScale(SessionFixture::timingScale);
        ConsoleLog::setLogFile(QString());
    }

    void requestsWhatIsDue_data();
    void requestsWhatIsDue();
    void retriesAMinuteOnUpToTheLimit();
    void zerosDoNotReplaceValidHours();
    void endsWithItsTile();
};

void TestEnergyTileRefresh::requestsWhatIsDue_data() {
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<QByteArray>("tileKey");
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<QByteArray>("period");
    QTest::addColumn<QByteArray>("present"); // cell name → series
    QTest::addColumn<int>("hourly");
    QTest::addColumn<int>("daily");
    QTest::addColumn<int>("monthly");
    QTest::addColumn<QStringList>("lines");

    // A period that is due takes two requests, and the intensity in the last row takes one. The
    // hours need no date check: nothing is present here and no line about a latest date is
    // expected.
    QTest::newRow("24 hours every hour")
        << QByteArray("2024-03-16T11:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("24_hours") << QByteArray("{}") << 2 << 0 << 0 << QStringList();
    // Yesterday is 15 March and the series ends on the 14th, so a day is missing.
    QTest::newRow("7 days once yesterday passed the latest day")
        << QByteArray("2024-03-16T00:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("7_days")
        << QByteArray(R"({"energy7dState":{"em-1":{"20240313":1,"20240314":1}}})") << 0 << 2 << 0
        << QStringList{QStringLiteral("yesterday: 2024-03-15 00:00:00.000"),
                       QStringLiteral("7d latestDate: 2024-03-14 00:00:00.000")};
    // With an empty meter list the reply has no series to offer. It must still count as complete,
    // or the tile would retry for nothing.
    QTest::newRow("7 days without meters: the empty answer is complete")
        << QByteArray("2024-03-16T00:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("7_days") << QByteArray(R"({"energySettings":{"meter":[]}})") << 0 << 2 << 0
        << QStringList();
    // The series already ends on 15 March, which is yesterday, so no daily request goes out.
    QTest::newRow("7 days up to date")
        << QByteArray("2024-03-16T01:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("7_days") << QByteArray(R"({"energy7dState":{"em-1":{"20240315":1}}})") << 0
        << 0 << 0 << QStringList{QStringLiteral("7d latestDate: 2024-03-15 00:00:00.000")};
    // The series ends in March and the time is in April, so the months are due. In the next row it
    // already holds April and nothing is asked.
    QTest::newRow("12 months in a new month")
        << QByteArray("2024-04-01T00:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("12_months") << QByteArray(R"({"energy12mState":{"em-1":{"202403":1}}})") << 0
        << 0 << 2
        << QStringList{QStringLiteral("12m latestDate: 2024-03-01 00:00:00.000 canUpdate: true")};
    QTest::newRow("12 months in the same month")
        << QByteArray("2024-04-01T01:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("12_months") << QByteArray(R"({"energy12mState":{"em-1":{"202404":1}}})") << 0
        << 0 << 0
        << QStringList{QStringLiteral("12m latestDate: 2024-04-01 00:00:00.000 canUpdate: false")};
    // Rotation looks at all periods: the hours give two requests, both daily series reach
    // yesterday and give none, and the months end in February and give two more.
    QTest::newRow("rotating: the hours and what is due")
        << QByteArray("2024-03-16T01:00:00") << QByteArray("2") << QSize(1, 1)
        << QByteArray("rotate") << QByteArray(R"({"energy7dState":{"em-1":{"20240315":1}},
                          "energy30dState":{"em-1":{"20240315":1}},
                          "energy12mState":{"em-1":{"202402":1}}})")
        << 2 << 0 << 2 << QStringList();
    // The shown period asks for its hours as usual. The intensity series ends in February, so one
    // monthly request comes on top.
    QTest::newRow("intensity in a new month")
        << QByteArray("2024-03-16T01:00:00") << QByteArray("1") << QSize(3, 1)
        << QByteArray("24_hours") << QByteArray(R"({"eui12mState":{"em-1":{"202402":1}}})") << 2
        << 0 << 1
        << QStringList{QStringLiteral("eui12m latestDate: 2024-02-01 00:00:00.000 canUpdate: true"),
                       QStringLiteral("dtEuiEnd: 2024-03-01 00:00:00.000")};
}

void TestEnergyTileRefresh::requestsWhatIsDue() {
    QFETCH(QByteArray, now);
    QFETCH(QByteArray, tileKey);
    QFETCH(QSize, cells);
    QFETCH(QByteArray, period);
    QFETCH(QByteArray, present);
    QFETCH(int, hourly);
    QFETCH(int, daily);
    QFETCH(int, monthly);
    QFETCH(QStringList, lines);
    RefreshRig rig;
    QVERIFY(rig.start(now.constData()));
    // The row's cells go in after the rig has started and before the tile is built, so the tile
    // meets exactly the series the row describes.
    const Json presentCells = parsed(present.constData());
    for (auto it = presentCells.begin(); it != presentCells.end(); ++it) {
        testContext().cells().publish(QString::fromStdString(it.key()), it.value());
    }
    EnergyTileLive tile(request(tileKey.constData(), cells, period.constData()));

    // Blocks until the coroutine has ended, with any retries, so the counts below can't change any
    // more.
    QCoro::waitFor(tile.updateData(at(now.constData())));

    QCOMPARE(rig.requests("get24h_meter"), hourly);
    QCOMPARE(rig.requests("daily_meter"), daily);
    QCOMPARE(rig.requests("monthly_meter"), monthly);
    // The comparison takes the whole list, so a second attempt would fail it as well as a wrong
    // time.
    QCOMPARE(rig.console(QStringLiteral("updateData: ")),
             QStringList{QStringLiteral("updateData: ") +
                         at(now.constData()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                         QStringLiteral(" numRetry: 0")});
    QVERIFY(rig.console(QStringLiteral("Retrying")).isEmpty());
    QCOMPARE(rig.console(QStringLiteral("Data fetch complete")).size(), 1);
    const QStringList console = rig.console();
    for (const QString& line : lines) {
        // The missing line is given as the message, since the row name alone would not tell which
        // one it was.
        QVERIFY2(console.contains(line), qPrintable(line));
    }
    // What was asked for came and is published: the tile shows it.
    if (daily > 0 && !SettingsDocument::fromCell(testContext().cells(), CellName::energySettings)
                          ->list("meter")
                          .isEmpty()) {
        QVERIFY(cellValue(energy7dState)->at("em-1").contains("20240315"));
        QVERIFY(!cellValue(energy7dPrevState)->empty());
    }
    if (hourly > 0) {
        QCOMPARE(cellValue(energy24hState)->at("em-1").size(), size_t(24));
    }
}

void TestEnergyTileRefresh::retriesAMinuteOnUpToTheLimit() {
    RefreshRig rig;
    // The command makes the hourly requests fail from the start, while the rest of the session
    // works as usual.
    QVERIFY(rig.start("2024-03-15T14:35:00", {QStringLiteral("ng get24h_meter")}));
    // A failed hourly request brings zeros, which do not replace data.
    testContext().cells().publish(energy24hState, hourly(10));
    testContext().cells().publish(energy24hPrevState, hourly(10));
    EnergyTileLive tile(request("2", QSize(1, 1), "24_hours"));
    // A retry a minute on, in a fraction of a millisecond per minute.
    SessionTimings::setScale(0.0002);

    QCoro::waitFor(tile.updateData(at("2024-03-15T14:00:00")));

    const QStringList attempts = rig.console(QStringLiteral("updateData: "));
    // Attempts 0 to 55 make 56, a minute apart in the time they pass on, from 14:00 to 14:55.
    QCOMPARE(attempts.size(), 56);
    QCOMPARE(attempts.first(), QStringLiteral("updateData: 2024-03-15 14:00:00.000 numRetry: 0"));
    QCOMPARE(attempts.at(1), QStringLiteral("updateData: 2024-03-15 14:01:00.000 numRetry: 1"));
    QCOMPARE(attempts.last(), QStringLiteral("updateData: 2024-03-15 14:55:00.000 numRetry: 55"));
    // The last attempt announces a retry as well before the limit stops it, so this count equals
    // that of the attempts.
    QCOMPARE(rig.console(QStringLiteral("Retrying data fetch")).size(), 56);
    QCOMPARE(rig.console(QStringLiteral("Max retries")),
             QStringList{QStringLiteral("Max retries reached, stopping update.")});
    QVERIFY(rig.console(QStringLiteral("Data fetch complete")).isEmpty());
    // Two requests for each of the 56 attempts.
    QCOMPARE(rig.requests("get24h_meter"), 112);

    // The next hour starts afresh.
    QVERIFY(!rig.command(QStringLiteral("ng-off get24h_meter")).startsWith(QLatin1String("error")));
    QCoro::waitFor(tile.updateData(at("2024-03-15T15:00:00")));
    QCOMPARE(rig.console(QStringLiteral("updateData: ")).last(),
             QStringLiteral("updateData: 2024-03-15 15:00:00.000 numRetry: 0"));
    // Still the 56 from the hour before: the first attempt at 15:00 succeeded.
    QCOMPARE(rig.console(QStringLiteral("Retrying data fetch")).size(), 56);
}

void TestEnergyTileRefresh::zerosDoNotReplaceValidHours() {
    RefreshRig rig;
    QVERIFY(rig.start("2024-03-15T14:35:00"));
    testContext().cells().publish(energy24hState, hourly(10));
    testContext().cells().publish(energy24hPrevState, hourly(10));
    const JsonSnapshot valid = cellValue(energy24hState);
    auto tile = std::make_unique<EnergyTileLive>(request("2", QSize(1, 1), "24_hours"));

    // Hours the controller has not recorded yet come as zeros.
    QCoro::connect(tile->updateData(at("2024-03-20T11:00:00")), tile.get(), [] {});
    // The retry line shows that the reply has been judged and turned down, so the cell can be
    // checked now.
    QTRY_COMPARE(rig.console(QStringLiteral("Retrying data fetch")).size(), 1);
    QCOMPARE(cellValue(energy24hState), valid);
    // Destroyed while its next attempt is still pending, which the last check of this test relies
    // on.
    tile.reset();

    // Zeros do replace zeros.
    testContext().cells().publish(energy24hState, hourly(0));
    testContext().cells().publish(energy24hPrevState, hourly(0));
    const JsonSnapshot zeros = cellValue(energy24hState);
    EnergyTileLive second(request("2", QSize(1, 1), "24_hours"));
    QCoro::waitFor(second.updateData(at("2024-03-20T12:00:00")));
    // The hours that came are zeros again, so it is the snapshot that differs and not its numbers.
    QVERIFY(cellValue(energy24hState) != zeros);
    // The one retry belongs to the first tile. The second finished at its first attempt.
    QCOMPARE(rig.console(QStringLiteral("Retrying data fetch")).size(), 1);
    // The first tile's chain ended with it: no retry at 11:01.
    QCOMPARE(rig.console(QStringLiteral("updateData: ")).size(), 2);
}

void TestEnergyTileRefresh::endsWithItsTile() {
    RefreshRig rig;
    // The delay holds the replies back, so there is time to destroy the tile while a request is
    // under way.
    QVERIFY(rig.start("2024-03-16T01:00:00", {QStringLiteral("delay 300")}));
    const JsonSnapshot before = cellValue(energy24hState);
    auto tile = std::make_unique<EnergyTileLive>(request("2", QSize(1, 1), "rotate"));
    QCoro::connect(tile->updateData(at("2024-03-16T01:00:00")), tile.get(), [] {});
    // One request is out and the second of the pair has not been sent, so the tile is now waiting
    // for a reply.
    QTRY_COMPARE(rig.requests("get24h_meter"), 1);

    tile.reset();
    // Long enough for the delayed reply to arrive and for a surviving chain to send its next
    // request.
    QTest::qWait(800);
    // The reply came to nobody: nothing more asked, nothing written.
    QCOMPARE(rig.requests("get24h_meter"), 1);
    // A rotating tile would have gone on to its other periods after the hours, so requests of
    // either kind would mean that the chain had lived on.
    QCOMPARE(rig.requests("daily_meter") + rig.requests("monthly_meter"), 0);
    QCOMPARE(cellValue(energy24hState), before);
}

QTEST_MAIN(TestEnergyTileRefresh)
#include "tst_energy_tile_refresh.moc"

#include "app_context_fixture.h"
#include "refresh_rig_fixture.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/date_time_info.h"
#include "state/session_timings.h"
#include "tiles/energy/energy_tile_live.h"
#include "tiles/water/water_tile_live.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

class TestBusyController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }
    void cleanup() {
        SessionFixture::endSession();
        SessionTimings::setScale(SessionFixture::timingScale);
        ConsoleLog::setLogFile(QString());
    }

    // A controller that sends a thousand clock values a second, all within
    // minute 0, and then large packets back to back: the screen's thread
    // keeps its timers, and each tile refreshes once for the hour.
    void screenKeepsMoving() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the pace of an unoptimised sanitizer build says nothing about the screen's");
#endif
        RefreshRig rig;
        QVERIFY(rig.start("2024-03-16T01:00:10", {}, RefreshRig::SimThread::Own));
        // The flood outlasts the scaled-down wait for a silent clock.
        SessionTimings::setScale(1.0);
        testContext().cells().publish(CellName::waterSettings,
                                      parsed(R"({"wc_meter": ["wm-1"], "wr_meter": ["wm-3"],
                       "wr_rating_threshold": {"excellent": 20, "good": 5}})"));
        EnergyTileLive energy(tileRequest("energy_ef", "2", QSize(1, 1), "24_hours"));
        WaterTileLive water(tileRequest("water_ef", "2", QSize(2, 1), "24_hours"));

        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        connect(&ticker, &QTimer::timeout, this,
                [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        ticker.start(50);

        // A command waits for the simulator's thread, which builds the flood's
        // first packet: that wait is the rig's, not the screen's.
        const auto simCommand = [&](const QString& line) {
            const QString answer = rig.command(line);
            sinceTick.restart();
            return answer;
        };
        QVERIFY(simCommand(QStringLiteral("flood time 1000")).startsWith(u"flooding"));
        QTest::qWait(1500);
        QVERIFY(simCommand(QStringLiteral("flood large 8")).startsWith(u"flooding"));
        QTRY_VERIFY_WITH_TIMEOUT(
            !rig.console(QStringLiteral("zelvo-sim: flood of large")).isEmpty(), 60000);
        // Packets keep their order: this one comes after the flood.
        simCommand(QStringLiteral(R"(send ["time", {"date": "2024-03-16", "time": "01:30:00"}])"));
        QTRY_COMPARE_WITH_TIMEOUT(testContext().cells().dateTimeInfo()->value().time(),
                                  QTime(1, 30), 60000);
        ticker.stop();
        qInfo("the longest wait of a 50 ms timer: %lld ms", static_cast<long long>(longestGap));

        QVERIFY2(longestGap <= 200,
                 qPrintable(QStringLiteral("a 50 ms timer waited %1 ms").arg(longestGap)));
        const QStringList starts = rig.console(QStringLiteral("updateData: "));
        QCOMPARE(starts,
                 QStringList(2, QStringLiteral("updateData: 2024-03-16 01:00:00.000 numRetry: 0")));
    }
};

QTEST_MAIN(TestBusyController)
#include "tst_busy_controller.moc"

/*
 * Runs live room views against a simulated controller and checks when they take up changed point
 * values. RoomsRig starts the simulator, logs in, loads the rooms and shows the tile; the tests
 * then send simulator commands and wait for the views to follow. One test changes the lobby alone
 * and counts paint events to show that the other rooms stay untouched. The other replaces the
 * point list and shows that a view keeps its old cells until the next clock value. Both work on
 * the shared test context, so cleanup() must undo what they set there.
 */
#include "app_context_fixture.h"
#include "data/dashboard_data.h"
#include "session_fixture.h"
#include "state/session_timings.h"
#include "tiles/air_quality/air_quality_meter.h"
#include "tiles/air_quality/air_quality_room_view.h"
#include "tiles/air_quality/air_quality_tile_live.h"
#include "tiles/air_quality/bottom_info.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>

namespace {

// The demo's lobby with its values fixed, so that the sensors' drift does
// not matter: temperature 20–26 °C, humidity 30–65 %, CO2 800 / 1200 ppm,
// PM2.5 25 / 50.
const QStringList fixedLobby{
    QStringLiteral("point lobby-temp av 23.46"), QStringLiteral("point lobby-humi av 45"),
    QStringLiteral("point lobby-co2 av 700"), QStringLiteral("point lobby-pm25 av 10")};

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    void watch(QWidget* widget) {
        // The filter sees just the widgets registered here, and the entry at 0 lets reset() and
        // count() cover a widget that has not painted yet.
        widget->installEventFilter(this);
        counts_.insert(widget, 0);
    }
    int count(QWidget* widget) const { return counts_.value(widget); }
    void reset() {
        for (auto it = counts_.begin(); it != counts_.end(); ++it) {
            it.value() = 0;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts_[watched];
        }
        // Returning false passes the event on, so the watched widget still paints itself.
        return false;
    }

private:
    QHash<QObject*, int> counts_;
};

// The simulated controller without clock events, logged in as the demo
// user, its rooms loaded as the start-up loads them, and a 2×2 tile showing
// the four demo rooms.
class RoomsRig {
public:
    // The order matters: the simulator must run before the login, and the rooms must be loaded
    // before the tile is built from them. False means that a step failed, and the accessors below
    // may then have nothing to point to, so tests verify the result first.
    bool start() {
        QStringList arguments{QStringLiteral("--time-interval"), QStringLiteral("0")};
        for (const QString& command : fixedLobby) {
            arguments << QStringLiteral("--fault") << command;
        }
        if (!fixture_.startSim(arguments)) {
            return false;
        }
        controller_ = fixture_.controller();
        if (!SessionFixture::login(*controller_)) {
            return false;
        }
        QCoro::waitFor(DashboardData::getIaq(testContext()));
        TileBodyRequest request(testContext());
        request.category = QStringLiteral("health_wb");
        request.dimensions = QSize(2, 2);
        request.screenSize = QSize(1920, 1080);
        tile_ = std::make_unique<AirQualityTileLive>(request);
        tile_->resize(900, 840);
        tile_->show();
        // Paint events can be counted only once the window is exposed; the four views confirm that
        // the room data arrived.
        return QTest::qWaitForWindowExposed(tile_.get()) && tile_->views().size() == 4;
    }

    QString command(const QString& line) { return fixture_.command(line); }
    ZelvoController& controller() { return *controller_; }
    AirQualityTileLive& tile() { return *tile_; }
    AirQualityRoomView* view(int index) { return tile_->views().at(index); }

private:
    SessionFixture fixture_;
    std::shared_ptr<ZelvoController> controller_;
    // Declared last and so destroyed first, while the controller and the fixture still exist.
    std::unique_ptr<AirQualityTileLive> tile_;
};

// Stands in for the clock events that the simulator was told not to send, so a test decides
// exactly when the views get a new clock value.
void setClock(const char* time) {
    testContext().cells().dateTimeInfo()->set(Json{{"date", "2024-03-15"}, {"time", time}});
}

} // namespace

class TestAirQualityRoomViewRefresh : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }
    void cleanup() {
        // One test switches to Fahrenheit, and the context outlives the test; without this a later
        // test would read 74.2°F where it expects 23.5°C.
        QCoro::waitFor(testContext().setTempUnit(QStringLiteral("C")));
        SessionFixture::endSession();
        SessionTimings::setScale(SessionFixture::timingScale);
    }

    void viewFollowsItsPoints();
    void newPointListIsTakenAtTheNextClockValue();
};

void TestAirQualityRoomViewRefresh::viewFollowsItsPoints() {
    RoomsRig rig;
    QVERIFY(rig.start());
    AirQualityRoomView* lobby = rig.view(0);
    QCOMPARE(lobby->roomName(), QStringLiteral("Lobby"));
    QCOMPARE(rig.view(2)->roomName(), QStringLiteral("Meeting room 3A"));
    QCOMPARE(lobby->reading(),
             (AirQualityRating::Reading{"good", QStringLiteral("23.5°C"), "45.0%"}));
    QCOMPARE(lobby->temperature()->value(), QStringLiteral("23.5°C"));
    QCOMPARE(lobby->humidity()->value(), QStringLiteral("45.0%"));

    PaintCounter paints;
    QList<AirQualityRating::Reading> others;
    for (int index = 0; index < 4; ++index) {
        paints.watch(rig.view(index)->meter());
        others.append(rig.view(index)->reading());
    }
    // Dropping the lobby leaves rooms 1 to 3 at positions 0 to 2, hence the index - 1 in the last
    // loop.
    others.removeFirst();
    // Nothing left to draw before the changes begin.
    rig.tile().repaint();
    paints.reset();

    QCOMPARE(rig.command(QStringLiteral("point lobby-co2 av 1000")),
             QStringLiteral("point lobby-co2: {\"av\":1000.0}"));
    // The change arrives through the event loop, so this polls. 1000 is over 800 but not over
    // 1200, hence moderate; the 1300 below is over both, hence poor.
    QTRY_COMPARE(lobby->reading().status, QStringLiteral("moderate"));
    QCOMPARE(lobby->meter()->status(), QStringLiteral("moderate"));
    QTRY_VERIFY(paints.count(lobby->meter()) > 0);
    rig.command(QStringLiteral("point lobby-co2 av 1300"));
    QTRY_COMPARE(lobby->reading().status, QStringLiteral("poor"));
    rig.command(QStringLiteral("point lobby-temp av 27.04"));
    QTRY_COMPARE(lobby->temperature()->value(), QStringLiteral("27.0°C"));
    // 27.04 is above 26 and would be moderate by itself, but CO2 at 1300 still decides.
    QCOMPARE(lobby->reading().status, QStringLiteral("poor"));

    // A silent temperature sensor leaves its figure out and the rating to
    // the others; with none left the room has no data.
    rig.command(QStringLiteral("point lobby-temp comm off"));
    QTRY_COMPARE(lobby->temperature()->value(), QStringLiteral("NA"));
    QCOMPARE(lobby->reading().status, QStringLiteral("poor"));
    for (const char* point : {"lobby-humi", "lobby-co2", "lobby-pm25"}) {
        rig.command(QStringLiteral("point %1 comm off").arg(QLatin1String(point)));
    }
    QTRY_COMPARE(lobby->reading(), AirQualityRating::Reading{});
    QCOMPARE(lobby->meter()->status(), QStringLiteral("no_data"));
    QCOMPARE(lobby->humidity()->value(), QStringLiteral("NA"));
    rig.command(QStringLiteral("point lobby-co2 comm on"));
    // The sensor's last value, 1300, counts again as soon as it communicates, although the other
    // three are still silent.
    QTRY_COMPARE(lobby->reading().status, QStringLiteral("poor"));

    // The other rooms neither changed nor drew again.
    for (int index = 1; index < 4; ++index) {
        QCOMPARE(rig.view(index)->reading(), others.at(index - 1));
        QCOMPARE(paints.count(rig.view(index)->meter()), 0);
    }
}

void TestAirQualityRoomViewRefresh::newPointListIsTakenAtTheNextClockValue() {
    RoomsRig rig;
    QVERIFY(rig.start());
    AirQualityRoomView* lobby = rig.view(0);
    QCOMPARE(lobby->reading().status, QStringLiteral("good"));

    // A new point list, as a new session brings: new status cells.
    const Json list = QCoro::waitFor(rig.controller().api().getPointList());
    QVERIFY(list.contains("lobby-co2"));
    rig.controller().createPointList(list);
    rig.command(QStringLiteral("point lobby-co2 av 1300"));
    // Waits until the controller itself holds 1300. Otherwise the next check could pass merely
    // because the change had not arrived yet.
    QTRY_COMPARE(rig.controller().api().pointData(QStringLiteral("lobby-co2")).value("av", 0.0),
                 1300.0);
    // The view still follows the cells it had.
    QCOMPARE(lobby->reading().status, QStringLiteral("good"));

    QCoro::waitFor(testContext().setTempUnit(QStringLiteral("F")));
    setClock("14:36:00");
    // No polling here: the view has to be up to date as soon as the clock value is set. It now
    // shows the 1300 from the new cells as poor, and 23.46 °C as 74.2°F.
    QCOMPARE(lobby->reading(),
             (AirQualityRating::Reading{"poor", QStringLiteral("74.2°F"), "45.0%"}));
    // From now on the new cells drive it.
    rig.command(QStringLiteral("point lobby-co2 av 900"));
    // 900 lies between 800 and 1200, so moderate differs from both the good of the old cells and
    // the poor just read. No further clock value is sent, so the change must come through the new
    // cells.
    QTRY_COMPARE(lobby->reading().status, QStringLiteral("moderate"));
}

QTEST_MAIN(TestAirQualityRoomViewRefresh)
#include "tst_air_quality_room_view_refresh.moc"

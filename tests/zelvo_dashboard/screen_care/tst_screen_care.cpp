#include "screen_care/burn_in_orbit.h"
#include "screen_care/screen_care.h"

#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// 2024-03-11 is a Monday.
QDateTime monday(const char* time) {
    return QDateTime(QDate(2024, 3, 11), QTime::fromString(time, "HH:mm"));
}

} // namespace

class TestScreenCare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Over a day: a step every hour, never beyond the reach, every edge moved
    // both ways, and the day's end back where it began.
    void orbitOverADay() {
        QSet<QPair<int, int>> places;
        int left = 0, right = 0, up = 0, down = 0;
        for (long long hour = 1000; hour < 1000 + BurnInOrbit::stepsPerDay; ++hour) {
            const QPoint here = BurnInOrbit::offset(hour);
            const QPoint next = BurnInOrbit::offset(hour + 1);
            QVERIFY(std::hypot(here.x(), here.y()) <= BurnInOrbit::reach);
            QVERIFY(here != next);
            QVERIFY((next - here).manhattanLength() <= 4);
            places.insert({here.x(), here.y()});
            left = std::min(left, here.x());
            right = std::max(right, here.x());
            up = std::min(up, here.y());
            down = std::max(down, here.y());
        }
        QCOMPARE(BurnInOrbit::offset(1000), BurnInOrbit::offset(1000 + BurnInOrbit::stepsPerDay));
        QVERIFY(places.size() >= 12);
        QVERIFY(left <= -3 && right >= 3 && up <= -3 && down >= 3);
        QCOMPARE(BurnInOrbit::offset(-5), BurnInOrbit::offset(19));
    }

    // Dark outside the schedule by the clock, lit inside it; the page moves
    // with the hour either way.
    void darkAndLightByTheClock() {
        QWidget screen;
        screen.resize(400, 300);
        screen.show();
        QDateTime now = monday("06:59");
        QList<QPoint> moves;
        ScreenCare care(
            &screen, *DisplaySchedule::parse("Mon-Fri 07:00-19:00"), [&now] { return now; },
            [&moves](QPoint at) { moves.append(at); });
        QVERIFY(care.isDark());
        const QPoint before = care.orbitOffset();
        now = monday("07:00");
        care.check();
        QVERIFY(!care.isDark());
        QVERIFY(care.orbitOffset() != before);
        QCOMPARE(moves.last(), care.orbitOffset());
        now = monday("18:59");
        care.check();
        QVERIFY(!care.isDark());
        now = monday("19:00");
        care.check();
        QVERIFY(care.isDark());
        // Gone with its care, dark or not.
        const auto children = screen.findChildren<QWidget*>().size();
        {
            ScreenCare gone(
                &screen, *DisplaySchedule::parse("Mon-Fri 07:00-19:00"), [&now] { return now; },
                [](QPoint) {});
            QVERIFY(gone.isDark());
            QCOMPARE(screen.findChildren<QWidget*>().size(), children + 1);
        }
        QCOMPARE(screen.findChildren<QWidget*>().size(), children);
        // Always on without a schedule.
        ScreenCare always(
            &screen, DisplaySchedule(), [&now] { return now; }, [](QPoint) {});
        QVERIFY(!always.isDark());
    }

    // The monitor goes off with the black page, again at each dark check (a
    // mouse move may have lit it), on when the hours begin, on a touch and
    // when the care goes; never switched while lit.
    void monitorFollowsTheDark() {
        QWidget screen;
        screen.resize(400, 300);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QDateTime now = monday("06:58");
        QList<bool> power;
        auto care = std::make_unique<ScreenCare>(
            &screen, *DisplaySchedule::parse("Mon-Fri 07:00-19:00"), [&now] { return now; },
            [](QPoint) {}, [&power](bool on) { power.append(on); });
        QCOMPARE(power, QList<bool>{false});
        care->check();
        QCOMPARE(power, (QList<bool>{false, false}));
        now = monday("07:00");
        care->check();
        care->check();
        QCOMPARE(power, (QList<bool>{false, false, true}));
        now = monday("19:30");
        care->check();
        QTest::mouseClick(screen.childAt(200, 150), Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(power, (QList<bool>{false, false, true, false, true}));
        now = now.addSecs(ScreenCare::wakeSeconds);
        care->check();
        care.reset();
        QCOMPARE(power, (QList<bool>{false, false, true, false, true, false, true}));
        // Gone while lit, it leaves the monitor alone.
        now = monday("12:00");
        care = std::make_unique<ScreenCare>(
            &screen, *DisplaySchedule::parse("Mon-Fri 07:00-19:00"), [&now] { return now; },
            [](QPoint) {}, [&power](bool on) { power.append(on); });
        care.reset();
        QCOMPARE(power.size(), 7);
    }

    // A touch on the dark screen lights it for five minutes and presses
    // nothing beneath.
    void touchWakesForFiveMinutes() {
        QWidget screen;
        screen.resize(400, 300);
        auto* button = new QPushButton(QStringLiteral("beneath"), &screen);
        button->setGeometry(100, 100, 200, 100);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QSignalSpy pressed(button, &QPushButton::pressed);
        QDateTime now = monday("22:00");
        ScreenCare care(
            &screen, *DisplaySchedule::parse("Mon-Fri 07:00-19:00"), [&now] { return now; },
            [](QPoint) {});
        QVERIFY(care.isDark());
        QWidget* curtain = screen.childAt(200, 150);
        QVERIFY(curtain != nullptr && curtain != button);
        // A message the window opens in the dark stays beneath the curtain.
        auto* message = new QWidget(&screen);
        message->setGeometry(150, 120, 100, 60);
        message->show();
        QCoreApplication::processEvents();
        QCOMPARE(screen.childAt(200, 150), curtain);
        QTest::mouseClick(curtain, Qt::LeftButton, {}, QPoint(200, 150));
        QVERIFY(!care.isDark());
        QCOMPARE(pressed.count(), 0);
        now = now.addSecs(ScreenCare::wakeSeconds - 60);
        care.check();
        QVERIFY(!care.isDark());
        now = now.addSecs(60);
        care.check();
        QVERIFY(care.isDark());
    }
};

QTEST_MAIN(TestScreenCare)
#include "tst_screen_care.moc"

/*
 * Checks MeterHistory by comparing its recorded hours, days and months with the plain model value
 * and with each other, then with rough expectations about how a building uses energy and water.
 * One history, filled from the demo catalog, is shared by the tests that read values from it
 * directly, and the time of asking is an argument, so no result depends on the real clock. The
 * data functions list windows with the keys they should give, and their partners ask for them and
 * compare. The last test asks two running simulators over sockets instead, to show that separate
 * starts agree.
 */
#include "demo_data.h"
#include "meter_history.h"
#include "meter_requests.h"
#include "point_catalog.h"
#include "sim_client_fixture.h"

#include <QTest>

#include <cmath>

namespace {

// The time lies inside an hour on purpose: on this day the 14 hours from 0 to 13 have ended and
// the one from 14:00 is still running. UTC has no summer time, so each day has 24 hours.
const QDateTime clockStart(QDate(2024, 3, 15), QTime(14, 35), Qt::UTC);
// Far enough ahead that every hour asked for has ended.
const QDateTime later(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);

// The reach into the past is fixed by the constructor argument, then each catalog meter is added
// under its own id. The ids asked for below, such as em-1 and wm-3, must be among them.
MeterHistory demoHistory() {
    MeterHistory history(MeterHistory::oldestFor(clockStart));
    const PointCatalog catalog = PointCatalog::demo(clockStart);
    for (const PointCatalog::Meter& meter : catalog.meters()) {
        history.addMeter(meter.id, meter.profile);
    }
    return history;
}

// Keeps the order in which the object is iterated, and the comparisons with the expected lists
// depend on that order. Keys like 20240131 sort by date when sorted as text. An object without
// members gives an empty list, as the empty windows expect.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items()) {
        keys << QString::fromStdString(key);
    }
    return keys;
}

// Members must be numbers, since get throws on any other type. An empty object sums to 0.
double total(const Json& values) {
    double sum = 0.0;
    for (const auto& [key, value] : values.items()) {
        sum += value.get<double>();
    }
    return sum;
}

// Sums the model for all 24 hours without regard to the clock or the oldest record, so it is the
// full-day reference that recorded values are measured against.
double dayTotal(const MeterHistory& history, const QString& id, const QDate& day) {
    double sum = 0.0;
    for (int hour = 0; hour < 24; ++hour) {
        sum += history.modelValue(id, day, hour);
    }
    return sum;
}

} // namespace

class TestMeterHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oldestRecord_data();
    void oldestRecord();
    void hoursIndexedByClockHour_data();
    void hoursIndexedByClockHour();
    void onlyEndedHoursAfterTheOldestAreRecorded();
    void days_data();
    void days();
    void months_data();
    void months();
    void plausibleShapes();
    void sameWindowSameNumbers();

private:
    // Built once with the test object and not refilled between test functions, so a test that
    // added meters or changed it would affect those after it.
    MeterHistory m_history = demoHistory();
};

void TestMeterHistory::oldestRecord_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("oldest");

    // The oldest record is the first of the start's month less 25 months: 1 March 2024 gives 1
    // February 2022. The January row crosses two year ends, from 1 January 2024 to 1 December
    // 2021.
    QTest::newRow("mid March") << clockStart << Q_INT64_C(202202010000);
    QTest::newRow("January") << QDateTime(QDate(2024, 1, 31), QTime(23, 59), Qt::UTC)
                             << Q_INT64_C(202112010000);
}

void TestMeterHistory::oldestRecord() {
    QFETCH(QDateTime, start);
    QFETCH(qint64, oldest);

    const MeterHistory history(MeterHistory::oldestFor(start));
    QCOMPARE(history.oldestDate(), oldest);
    // The previous 12 months start after it, as the dashboard requires.
    const QDate previousYear = QDate(start.date().year(), start.date().month(), 1).addMonths(-24);
    QVERIFY(QDateTime(previousYear, QTime(0, 0), Qt::UTC) > history.oldest());
}

void TestMeterHistory::hoursIndexedByClockHour_data() {
    // The start hour decides where the 24 hours split over two dates. From 14:00, indexes 14 to 23
    // belong to 14 March and 0 to 13 to 15 March; from midnight all belong to 14 March.
    QTest::addColumn<int>("startHour");
    QTest::newRow("from midnight") << 0;
    QTest::newRow("from 14:00") << 14;
    QTest::newRow("from 22:00") << 22;
}

void TestMeterHistory::hoursIndexedByClockHour() {
    QFETCH(int, startHour);

    const QDate day(2024, 3, 14);
    const QString id = QStringLiteral("em-1");
    const Json values = m_history.hoursByClock(id, day, startHour, later);
    QCOMPARE(values.size(), size_t(24));
    for (int clockHour = 0; clockHour < 24; ++clockHour) {
        // Clock hours before the start hour are those of the next day.
        const QDate date = clockHour >= startHour ? day : day.addDays(1);
        QCOMPARE(values[size_t(clockHour)].get<double>(),
                 m_history.modelValue(id, date, clockHour));
    }
    // Guards against a model that gives one constant, with which the comparisons above would pass
    // even if the hours were mixed up.
    QVERIFY(values[0] != values[12]);
}

void TestMeterHistory::onlyEndedHoursAfterTheOldestAreRecorded() {
    const QString id = QStringLiteral("wm-1");
    // At 14:35 the hour from 13:00 has ended, the one from 14:00 has not.
    const Json today = m_history.hoursByClock(id, QDate(2024, 3, 15), 0, clockStart);
    QVERIFY(today[13].get<double>() > 0.0);
    // Hours not yet recorded are still present as 0, so the array keeps its 24 entries and its
    // index stays the clock hour.
    QCOMPARE(today[14].get<double>(), 0.0);
    QCOMPARE(today[23].get<double>(), 0.0);
    // The day before the oldest record has nothing; from its midnight on it has.
    const Json before = m_history.hoursByClock(id, QDate(2022, 1, 31), 12, clockStart);
    // With start hour 12, indexes 12 to 23 fall on 31 January, before the oldest record, while
    // index 0 is already midnight of 1 February, the first recorded hour.
    QCOMPARE(before[12].get<double>(), 0.0);
    QCOMPARE(before[23].get<double>(), 0.0);
    QVERIFY(before[0].get<double>() > 0.0);
}

void TestMeterHistory::days_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("to excluded") << QDate(2024, 1, 30) << QDate(2024, 2, 2)
                                 << QStringList{"20240130", "20240131", "20240201"};
    // A window that ends where it starts, or before, gives an object without keys rather than an
    // error.
    QTest::newRow("empty window") << QDate(2024, 2, 2) << QDate(2024, 2, 2) << QStringList{};
    QTest::newRow("to before from") << QDate(2024, 2, 5) << QDate(2024, 2, 2) << QStringList{};
    QTest::newRow("across the oldest record")
        << QDate(2022, 1, 30) << QDate(2022, 2, 2) << QStringList{"20220201"};
    // The window runs to 19 March, but days that have not begun get no key at all, unlike hours,
    // which are filled with 0.
    QTest::newRow("up to today only")
        << QDate(2024, 3, 14) << QDate(2024, 3, 20) << QStringList{"20240314", "20240315"};
    // 2024 is a leap year: 16 days from 14 to 29 February and 14 days from 1 to 14 March make 30.
    QStringList thirty;
    for (QDate day(2024, 2, 14); day < QDate(2024, 3, 15); day = day.addDays(1)) {
        thirty << day.toString(QStringLiteral("yyyyMMdd"));
    }
    QTest::newRow("30 days across 29 February")
        << QDate(2024, 2, 14) << QDate(2024, 3, 15) << thirty;
}

void TestMeterHistory::days() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, keys);

    const QString id = QStringLiteral("em-2");
    const Json values = m_history.days(id, from, to, clockStart);
    // Compares the whole key list, so a surplus, missing or misplaced day fails before the values
    // are looked at.
    QCOMPARE(keysOf(values), keys);
    for (const QString& key : keys) {
        const QDate day = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
        const double value = values[key.toStdString()].get<double>();
        if (day < clockStart.date()) {
            // The small tolerance lets the reported value differ slightly from the unrounded sum
            // of the model hours.
            QVERIFY(std::abs(value - dayTotal(m_history, id, day)) < 0.005);
        } else {
            // Today holds the hours that have ended.
            QVERIFY(value > 0.0 && value < dayTotal(m_history, id, day));
        }
    }
}

void TestMeterHistory::months_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("keys");

    QStringList twelve;
    for (QDate month(2023, 3, 1); month < QDate(2024, 3, 1); month = month.addMonths(1)) {
        twelve << month.toString(QStringLiteral("yyyyMM"));
    }
    QTest::newRow("12 months, to excluded") << QDate(2023, 3, 1) << QDate(2024, 3, 1) << twelve;
    // A window that starts after the middle of a month leaves that month out: from the 20th the
    // first key is December, from the 15th it is still November.
    QTest::newRow("from the 20th: next month first")
        << QDate(2023, 11, 20) << QDate(2024, 1, 1) << QStringList{"202312"};
    QTest::newRow("from the 15th: that month")
        << QDate(2023, 11, 15) << QDate(2024, 1, 1) << QStringList{"202311", "202312"};
    // The current month gets a key although it has only begun; 202403 holds what was recorded up
    // to clockStart.
    QTest::newRow("into the current month")
        << QDate(2024, 1, 1) << QDate(2024, 4, 1) << QStringList{"202401", "202402", "202403"};
    // November 2021 to January 2022 lie before the oldest record and get no key, which leaves
    // February alone.
    QTest::newRow("before the oldest record")
        << QDate(2021, 11, 1) << QDate(2022, 3, 1) << QStringList{"202202"};
}

void TestMeterHistory::months() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, keys);

    const QString id = QStringLiteral("wm-3");
    const Json values = m_history.months(id, from, to, clockStart);
    QCOMPARE(keysOf(values), keys);
    // A month is the sum of its recorded days.
    for (const QString& key : keys) {
        const QDate month =
            QDate::fromString(key + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
        // Asks for the whole calendar month whatever day the window began on. For the row from 15
        // November the days start at 1 November, so a month that is included counts in full.
        const Json days = m_history.days(id, month, month.addMonths(1), clockStart);
        // Wider than the tolerance for one day, as small differences can add up over as many as 31
        // of them.
        QVERIFY(std::abs(values[key.toStdString()].get<double>() - total(days)) < 0.05);
    }
}

void TestMeterHistory::plausibleShapes() {
    // Both dates are in the same week of July, so season hardly enters into the comparison between
    // weekday and Sunday.
    const QDate wednesday(2023, 7, 12);
    const QDate sunday(2023, 7, 16);
    // Office hours above the night, weekdays above Sundays.
    QVERIFY(m_history.modelValue(QStringLiteral("em-1"), wednesday, 11) >
            2.0 * m_history.modelValue(QStringLiteral("em-1"), wednesday, 3));
    QVERIFY(dayTotal(m_history, QStringLiteral("em-1"), wednesday) >
            1.5 * dayTotal(m_history, QStringLiteral("em-1"), sunday));
    QVERIFY(dayTotal(m_history, QStringLiteral("wm-1"), wednesday) >
            1.5 * dayTotal(m_history, QStringLiteral("wm-1"), sunday));

    const Json months =
        m_history.months(QStringLiteral("em-2"), QDate(2023, 1, 1), QDate(2024, 1, 1), clockStart);
    // Cooling makes July the chiller's busiest month, and April a quiet one.
    QVERIFY(months["202307"].get<double>() > 1.15 * months["202304"].get<double>());

    // Recycled water is a fair share of the consumption, never all of it.
    const double consumption = total(m_history.months(QStringLiteral("wm-1"), QDate(2023, 1, 1),
                                                      QDate(2024, 1, 1), clockStart)) +
                               total(m_history.months(QStringLiteral("wm-2"), QDate(2023, 1, 1),
                                                      QDate(2024, 1, 1), clockStart));
    // Here wm-3 is the recycled water and wm-1 with wm-2 the consumption, all over the same
    // calendar year.
    const double recycled = total(
        m_history.months(QStringLiteral("wm-3"), QDate(2023, 1, 1), QDate(2024, 1, 1), clockStart));
    QVERIFY2(recycled > 0.15 * consumption && recycled < 0.4 * consumption,
             qPrintable(QStringLiteral("recycled %1 of %2").arg(recycled).arg(consumption)));

    // The demo building rates "good": between 142 and 225 kWh/m² a year.
    double energy = 0.0;
    for (const char* id : {"em-1", "em-2", "em-3"}) {
        energy += total(m_history.months(QString::fromLatin1(id), QDate(2023, 3, 1),
                                         QDate(2024, 3, 1), clockStart));
    }
    // The size is text and is converted here. Text that is not a number converts to 0, and the
    // division then gives a value that fails the bounds below.
    const double eui = energy / JsonValue::text(DemoData::building(), "size")->toDouble();
    QVERIFY2(eui > 142.0 && eui < 225.0, qPrintable(QStringLiteral("EUI %1").arg(eui)));
}

void TestMeterHistory::sameWindowSameNumbers() {
    // Two simulators started apart, asked the same over their sockets.
    QStringList replies;
    // Simulator and client live inside the loop body, so the second run starts from nothing and
    // cannot reuse state of the first.
    for (int run = 0; run < 2; ++run) {
        SimFixture sim;
        QVERIFY(sim.start());
        SimClient client;
        QVERIFY(client.open(sim.localUrl()));
        const std::optional<RsaKey> key = vectorKey();
        QVERIFY(key && client.handshake(*key));
        QVERIFY(client.login(QStringLiteral("demo"), QStringLiteral("demo")));
        for (const char* request :
             {R"(["data", ["get24h_meter", {"year": 2024, "month": 3, "day": 7, "hour": 14,
                                            "points": ["em-1", "em-2", "em-3"]}]])",
              R"(["data", ["daily_meter", {"fy": 2023, "fm": 2, "fd": 14, "ty": 2023, "tm": 3,
                                           "td": 15, "points": ["wm-1", "wm-3"]}]])",
              R"(["data", ["monthly_meter", {"fy": 2022, "fm": 3, "fd": 1, "ty": 2023, "tm": 3,
                                             "td": 1, "points": ["em-1"]}]])"}) {
            // Text that fails to parse is sent as null, which could not bring the OK reply
            // demanded at the end.
            const std::optional<Json> reply =
                client.request(JsonText::parse(QByteArray(request)).value_or(Json()));
            QVERIFY(reply.has_value());
            replies << compact(*reply);
        }
    }
    QCOMPARE(replies.size(), 6);
    // Replies 0 to 2 are from the first run and 3 to 5 from the second, in the same request order.
    // Checking for OK matters because two equal error replies would also compare equal.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(replies.at(i + 3), replies.at(i));
        QVERIFY(replies.at(i).contains(QLatin1String("\"result\":\"OK\"")));
    }
}

// Runs with a QCoreApplication, so there is an event loop for the sockets but no need for a
// display. The moc include below is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestMeterHistory)
#include "tst_meter_history.moc"

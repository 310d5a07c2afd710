/*
 * Checks the rules that decide, from a clock value and JSON series, when to refresh, whether to
 * accept a reply and when to fetch again. Table functions fill rows, and their partners fetch one
 * row at a time and compare the rule's result with the expected columns. The rows carry their own
 * times, so the expected results don't depend on the day the tests run. The tests share a
 * reference time and a date helper but no changing state, so they can run in any order.
 */
#include "test_data_fixture.h"
#include "tiles/parts/series_rules.h"

#include <QTest>

using namespace SeriesRules;

namespace {

// Parts left out count as zero, so at(2024, 3, 16) is midnight at the start of that day, in local
// time. The rows for a new day or month rely on this.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// 15 March 2024, 14:35, in a leap year.
const QDateTime march15 = at(2024, 3, 15, 14, 35);

} // namespace

// Qt Test runs the private slots and pairs a test with its table by name: X_data fills the rows,
// then X runs once for each row. Renaming just one of the two leaves QFETCH without its columns.
// needsEverySeries has no table and runs once.
class TestSeriesRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsOldestRecord_data();
    void readsOldestRecord();
    void flagsPreviousData_data();
    void flagsPreviousData();
    void startsRefreshAtTopOfHour_data();
    void startsRefreshAtTopOfHour();
    void keepsValidHourlySeries_data();
    void keepsValidHourlySeries();
    void needsEverySeries();
    void refetchesDailyAfterYesterday_data();
    void refetchesDailyAfterYesterday();
    void refetchesMonthlyInNewMonth_data();
    void refetchesMonthlyInNewMonth();
};

// The digits of a record read as year, month, day, hour and minute: 202301151030 is 15 January
// 2023, 10:30. Rows that can't be read that way expect the fallback passed as the second argument,
// here march15.
void TestSeriesRules::readsOldestRecord_data() {
    QTest::addColumn<qint64>("record");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("12 digits") << qint64(202301151030) << at(2023, 1, 15, 10, 30);
    QTest::newRow("leap day") << qint64(202402292359) << at(2024, 2, 29, 23, 59);
    // The cast gives the value the column's exact type, which Qt Test checks; a plain 0 would be
    // an int.
    QTest::newRow("0 is unknown") << qint64(0) << march15;
    QTest::newRow("11 digits") << qint64(20230115103) << march15;
    QTest::newRow("13 digits") << qint64(2023011510300) << march15;
    QTest::newRow("negative") << qint64(-202301151030) << march15;
    QTest::newRow("month 13") << qint64(202313151030) << march15;
    // Twelve digits are not enough, the date and time must exist too. The leap day of 2024 passes
    // above, while 30 February does not.
    QTest::newRow("30 February") << qint64(202302301030) << march15;
    QTest::newRow("hour 24") << qint64(202301152400) << march15;
    QTest::newRow("minute 60") << qint64(202301151060) << march15;
}

void TestSeriesRules::readsOldestRecord() {
    QFETCH(qint64, record);
    QFETCH(QDateTime, expected);
    QCOMPARE(oldestRecordTime(record, march15), expected);
}

void TestSeriesRules::flagsPreviousData_data() {
    QTest::addColumn<qint64>("oldest");
    QTest::addColumn<bool>("hours24");
    QTest::addColumn<bool>("days7");
    QTest::addColumn<bool>("days30");
    QTest::addColumn<bool>("months12");

    // At 15 March 2024 14:35 the previous windows start on 7 March 14:00,
    // 1 March 2024, 13 February 2023 and 1 March 2022.
    QTest::newRow("unknown history") << qint64(0) << false << false << false << false;
    QTest::newRow("history after now") << qint64(202403151500) << false << false << false << false;
    // From here the history gets shorter and the flags drop out one by one, months12 first and
    // hours24 last. Rows a minute apart pin each limit, and a record exactly on the limit is too
    // late.
    QTest::newRow("long history") << qint64(202202282359) << true << true << true << true;
    QTest::newRow("12 months: start itself is not after")
        << qint64(202203010000) << true << true << true << false;
    // The year is taken off first: 15 March 2023, and 30 days before that is 13 February. Taking
    // off the 30 days first would cross 29 February 2024 and end on 14 February 2023.
    QTest::newRow("30 days: a minute before a year and 30 days")
        << qint64(202302122359) << true << true << true << false;
    QTest::newRow("30 days: start itself is not after")
        << qint64(202302130000) << true << true << false << false;
    // Fourteen days before 15 March is 1 March, and the limit lies at midnight, not at 14:35. So
    // 29 February 23:59 is the last minute that sets days7.
    QTest::newRow("7 days: a minute before 14 days")
        << qint64(202402292359) << true << true << false << false;
    QTest::newRow("7 days: start itself is not after")
        << qint64(202403010000) << true << false << false << false;
    // This limit keeps the hour and drops the minutes: nine days before 15 March 14:35 gives 6
    // March 14:00, so 13:59 sets the flag and 14:00 does not.
    QTest::newRow("24 hours: a minute over 9 days")
        << qint64(202403061359) << true << false << false << false;
    QTest::newRow("24 hours: exactly 9 days")
        << qint64(202403061400) << false << false << false << false;
    QTest::newRow("24 hours: 8 days are not enough")
        << qint64(202403071359) << false << false << false << false;
}

void TestSeriesRules::flagsPreviousData() {
    QFETCH(qint64, oldest);
    QFETCH(bool, hours24);
    QFETCH(bool, days7);
    QFETCH(bool, days30);
    QFETCH(bool, months12);

    const PreviousData flags = previousData(march15, oldest);
    QCOMPARE(flags.hours24, hours24);
    QCOMPARE(flags.days7, days7);
    QCOMPARE(flags.days30, days30);
    QCOMPARE(flags.months12, months12);
}

void TestSeriesRules::startsRefreshAtTopOfHour_data() {
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<bool>("starts");

    // The whole of minute 0 counts, whatever the seconds, so a caller that passes several clock
    // values from that minute gets true more than once.
    QTest::newRow("14:00:00") << at(2024, 3, 15, 14, 0, 0) << true;
    QTest::newRow("14:00:59") << at(2024, 3, 15, 14, 0, 59) << true;
    QTest::newRow("14:01") << at(2024, 3, 15, 14, 1) << false;
    QTest::newRow("13:59:59") << at(2024, 3, 15, 13, 59, 59) << false;
    QTest::newRow("midnight") << at(2024, 3, 16) << true;
    QTest::newRow("no clock") << QDateTime() << false;
}

void TestSeriesRules::startsRefreshAtTopOfHour() {
    QFETCH(QDateTime, clock);
    QFETCH(bool, starts);
    QCOMPARE(startsRefresh(clock), starts);
}

void TestSeriesRules::keepsValidHourlySeries_data() {
    QTest::addColumn<QByteArray>("present");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("presentValid");
    QTest::addColumn<bool>("accepted");

    const QByteArray zeros = R"({"a":[0,0,0],"b":[0,0,0]})";
    // The one value that isn't zero is a fraction in the last slot of the second list. A check
    // that stopped after the first list, or cut values to whole numbers, would miss it.
    const QByteArray lastSlot = R"({"a":[0,0,0],"b":[0,0,0.5]})";
    // A reply is turned down in one case: the present series is valid and the reply is not.
    QTest::newRow("zeros do not replace a valid series") << lastSlot << zeros << true << false;
    QTest::newRow("zeros replace zeros") << zeros << zeros << false << true;
    QTest::newRow("valid replaces valid") << lastSlot << lastSlot << true << true;
    QTest::newRow("valid replaces zeros") << zeros << lastSlot << false << true;
    // QByteArray is spelled out because Qt Test stores a streamed char pointer as a QString, which
    // would not match the column.
    QTest::newRow("empty reply does not replace a valid series")
        << lastSlot << QByteArray("{}") << true << false;
    QTest::newRow("anything replaces an empty series")
        << QByteArray("{}") << zeros << false << true;
    QTest::newRow("texts are not values")
        << QByteArray(R"({"a":["1",null,true]})") << zeros << false << true;
    // Valid means different from zero, not positive: -1 is enough to keep this series against
    // zeros.
    QTest::newRow("negative counts") << QByteArray(R"({"a":[-1]})") << zeros << true << false;
}

void TestSeriesRules::keepsValidHourlySeries() {
    QFETCH(QByteArray, present);
    QFETCH(QByteArray, reply);
    QFETCH(bool, presentValid);
    QFETCH(bool, accepted);
    QCOMPARE(isValidData(parsed(present)), presentValid);
    QCOMPARE(acceptsHourly(parsed(present), parsed(reply)), accepted);
}

void TestSeriesRules::needsEverySeries() {
    const Json filled = parsed(R"({"a":[1]})");
    const Json zeros = parsed(R"({"a":[0]})");
    const Json empty = Json::object();
    const Json list = parsed("[1]");
    // Unlike in isValidData, zeros count as data here; what matters is an object that isn't empty.
    // One null pointer or empty object fails the whole set, and so does a list.
    QVERIFY(allDataHere({&filled, &zeros}));
    QVERIFY(!allDataHere({&filled, &empty}));
    QVERIFY(!allDataHere({nullptr, &filled}));
    QVERIFY(!allDataHere({&list}));
}

void TestSeriesRules::refetchesDailyAfterYesterday_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QDate>("latest"); // invalid: none
    QTest::addColumn<bool>("stale");

    // A daily series is stale when its latest day is before yesterday. At 16 March 00:00 yesterday
    // is the 15th, so a series up to the 14th is stale; at 23:00 on the 15th the same series is
    // still fresh.
    const QByteArray to14 = R"({"a":{"20240313":1,"20240314":2},"b":{"20240313":1,"20240314":2}})";
    const QByteArray to15 = R"({"a":{"20240314":1,"20240315":2}})";
    QTest::newRow("16 March 00:00, latest 14 March")
        << at(2024, 3, 16) << to14 << QDate(2024, 3, 14) << true;
    QTest::newRow("16 March 01:00, latest 15 March")
        << at(2024, 3, 16, 1) << to15 << QDate(2024, 3, 15) << false;
    QTest::newRow("15 March 23:00, latest 14 March")
        << at(2024, 3, 15, 23) << to14 << QDate(2024, 3, 14) << false;
    // By itself, b would be stale, as it ends a day earlier than a.
    QTest::newRow("first point decides")
        << at(2024, 3, 16) << QByteArray(R"({"a":{"20240315":1},"b":{"20240314":1}})")
        << QDate(2024, 3, 15) << false;
    // The keys decide, not the values: a day with the value 0 still counts as present.
    QTest::newRow("1 March looks back to leap day")
        << at(2024, 3, 1) << QByteArray(R"({"a":{"20240228":0,"20240229":0}})")
        << QDate(2024, 2, 29) << false;
    // In this and the following rows no day can be read, and a series without a latest day is
    // fetched again.
    QTest::newRow("empty series") << at(2024, 3, 16) << QByteArray("{}") << QDate() << true;
    QTest::newRow("empty point") << at(2024, 3, 16) << QByteArray(R"({"a":{}})") << QDate() << true;
    QTest::newRow("hourly shape") << at(2024, 3, 16) << QByteArray(R"({"a":[1,2]})") << QDate()
                                  << true;
    QTest::newRow("key with separators")
        << at(2024, 3, 16) << QByteArray(R"({"a":{"2024-03-15":1}})") << QDate() << true;
    QTest::newRow("no such day") << at(2024, 3, 16) << QByteArray(R"({"a":{"20240230":1}})")
                                 << QDate() << true;
}

void TestSeriesRules::refetchesDailyAfterYesterday() {
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, series);
    QFETCH(QDate, latest);
    QFETCH(bool, stale);

    const Json parsedSeries = parsed(series);
    // An empty optional becomes an invalid QDate, which equals the one in the rows without a
    // latest day.
    QCOMPARE(latestDay(parsedSeries).value_or(QDate()), latest);
    QCOMPARE(dailyStale(now, parsedSeries), stale);
}

void TestSeriesRules::refetchesMonthlyInNewMonth_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QDate>("latest"); // invalid: none
    QTest::addColumn<bool>("stale");

    // A month is given as its first day, so 202403 reads as 1 March 2024. Days may end with
    // yesterday, but months must reach the current one: the series to March is fresh until 31
    // March 23:59 and stale at 1 April 00:00.
    const QByteArray toMarch = R"({"a":{"202303":1,"202403":2}})";
    const QByteArray toApril = R"({"a":{"202304":1,"202404":2}})";
    QTest::newRow("1 April, latest March")
        << at(2024, 4, 1) << toMarch << QDate(2024, 3, 1) << true;
    QTest::newRow("31 March, latest March")
        << at(2024, 3, 31, 23, 59) << toMarch << QDate(2024, 3, 1) << false;
    QTest::newRow("15 April, latest April")
        << at(2024, 4, 15) << toApril << QDate(2024, 4, 1) << false;
    // The year is compared too, otherwise April 2024 would pass for April 2025.
    QTest::newRow("same month a year later")
        << at(2025, 4, 1) << toApril << QDate(2024, 4, 1) << true;
    QTest::newRow("empty series") << at(2024, 4, 1) << QByteArray("{}") << QDate() << true;
    QTest::newRow("month 13") << at(2024, 4, 1) << QByteArray(R"({"a":{"202413":1}})") << QDate()
                              << true;
    QTest::newRow("daily key") << at(2024, 4, 1) << QByteArray(R"({"a":{"20240401":1}})") << QDate()
                               << true;
}

void TestSeriesRules::refetchesMonthlyInNewMonth() {
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, series);
    QFETCH(QDate, latest);
    QFETCH(bool, stale);

    const Json parsedSeries = parsed(series);
    QCOMPARE(latestMonth(parsedSeries).value_or(QDate()), latest);
    QCOMPARE(monthlyStale(now, parsedSeries), stale);
}

// No window is opened, so a QCoreApplication will do and no display is needed. The moc include
// below must stay, because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSeriesRules)
#include "tst_series_rules.moc"

/*
 * Checks how tile documents are reduced to one series, a total and a comparison with the previous
 * period, how totals are written, and which axis labels a period gets. The tests need neither
 * widgets nor a display: rows hold JSON text, which is parsed and handed to static functions, and
 * the returned values are compared field by field. The clock is passed in as an argument, so the
 * labels don't depend on the day the tests run.
 */
#include "test_data_fixture.h"
#include "tiles/parts/graph_tile_data.h"

#include <QLocale>
#include <QTest>

namespace {

std::vector<double> repeated(double value, int count) {
    return std::vector<double>(static_cast<size_t>(count), value);
}

QByteArray hourly(double value) {
    QByteArray list = "[";
    for (int i = 0; i < 24; ++i) {
        // 17 significant digits are enough for a double to survive the trip through text
        // unchanged, so sums can be compared with the original value.
        list += (i ? "," : "") + QByteArray::number(value, 'g', 17);
    }
    return list + "]";
}

QDateTime clock(const char* text) {
    // The texts end in Z, so the result is in UTC and doesn't shift with the time zone of the
    // machine.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

class TestGraphTileData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reducesSeriesAndComparison_data();
    void reducesSeriesAndComparison();
    void formatsTotalsInUsEnglish_data();
    void formatsTotalsInUsEnglish();
    void labelsFollowThePeriod_data();
    void labelsFollowThePeriod();
};

void TestGraphTileData::reducesSeriesAndComparison_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("lastData"); // empty: none given
    QTest::addColumn<std::vector<double>>("current");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("previousTotal");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<QString>("comparison"); // empty: hidden
    QTest::addColumn<bool>("decreased");

    const QString energy = QStringLiteral("energy");
    const QString water = QStringLiteral("water");
    const QString carbon = QStringLiteral("carbonFp");
    // The percentage is (previous - total) / previous * 100, so a positive one means a decrease.
    // With a previous total of 0 and a positive total that is minus infinity, the text these rows
    // expect when there is nothing to compare.
    const QString none = QStringLiteral("-Infinity");

    QTest::newRow("hourly points summed, no previous")
        << energy << "{\"a\":" + hourly(1.0) + ",\"b\":" + hourly(1.0) + "}" << QByteArray()
        << repeated(2.0, 24) << 48.0 << 0.0 << none << QString() << false;
    QTest::newRow("hourly against last week")
        << energy << "{\"a\":" + hourly(1.0) + "}"
        << "{\"a\":" + hourly(2.0) + "}" << repeated(1.0, 24) << 24.0 << 48.0
        << QStringLiteral("50.00") << QStringLiteral("50.00%") << true;
    // Points are added position by position: 1 + 3, 2 + 4, then 5 alone because only the second
    // point has a third day. The total 15 against 100 is a decrease of 85.
    QTest::newRow("daily in key order, longer point lengthens")
        << water << QByteArray(R"({"a":{"20240301":1,"20240302":2},
                                   "b":{"20240301":3,"20240302":4,"20240303":5}})")
        << QByteArray(R"({"a":{"20230301":100}})") << std::vector<double>{4, 6, 5} << 15.0 << 100.0
        << QStringLiteral("85.00") << QStringLiteral("85.00%") << true;
    QTest::newRow("less than before")
        << energy << QByteArray(R"({"a":[150]})") << QByteArray(R"({"a":[200]})")
        << std::vector<double>{150} << 150.0 << 200.0 << QStringLiteral("25.00")
        << QStringLiteral("25.00%") << true;
    // (150 - 200) / 150 gives -33.33. The shown text drops the minus, since the direction is
    // reported separately by decreased().
    QTest::newRow("more than before")
        << energy << QByteArray(R"({"a":[200]})") << QByteArray(R"({"a":[150]})")
        << std::vector<double>{200} << 200.0 << 150.0 << QStringLiteral("-33.33")
        << QStringLiteral("33.33%") << false;
    // An increase is shown without trailing zeros, 12.5%, whereas a decrease keeps two decimals,
    // as in 25.00% above. The percentage field itself has two decimals either way.
    QTest::newRow("more, shortest form")
        << energy << QByteArray(R"({"a":[112.5]})") << QByteArray(R"({"a":[100]})")
        << std::vector<double>{112.5} << 112.5 << 100.0 << QStringLiteral("-12.50")
        << QStringLiteral("12.5%") << false;
    QTest::newRow("doubled drops all decimals")
        << energy << QByteArray(R"({"a":[200]})") << QByteArray(R"({"a":[100]})")
        << std::vector<double>{200} << 200.0 << 100.0 << QStringLiteral("-100.00")
        << QStringLiteral("100%") << false;
    // The change is -0.001 per cent, which rounds to zero. The text must carry no minus sign, and
    // the result counts as decreased although the raw total rose.
    QTest::newRow("a change too small to show is none")
        << energy << QByteArray(R"({"a":[100.001]})") << QByteArray(R"({"a":[100]})")
        << std::vector<double>{100.001} << 100.001 << 100.0 << QStringLiteral("0.00")
        << QStringLiteral("0.00%") << true;
    // 0 / 0 would be NaN in plain arithmetic, yet the same minus infinity is expected here, so
    // that the comparison stays hidden.
    QTest::newRow("both zero") << energy << QByteArray(R"({"a":[0]})") << QByteArray(R"({"a":[0]})")
                               << std::vector<double>{0} << 0.0 << 0.0 << none << QString()
                               << false;
    QTest::newRow("nothing before")
        << energy << QByteArray(R"({"a":[5]})") << QByteArray(R"({"a":[0]})")
        << std::vector<double>{5} << 5.0 << 0.0 << none << QString() << false;
    // "{}" is a previous document without points, unlike the empty byte array, which stands for no
    // document. Both end in a previous total of 0.
    QTest::newRow("empty previous series")
        << water << QByteArray(R"({"a":[5]})") << QByteArray("{}") << std::vector<double>{5} << 5.0
        << 0.0 << none << QString() << false;
    // (0 + 5) / 0 is plus infinity, and unlike minus infinity it is shown.
    QTest::newRow("negative total over zero")
        << energy << QByteArray(R"({"a":[-5]})") << QByteArray(R"({"a":[0]})")
        << std::vector<double>{-5} << -5.0 << 0.0 << QStringLiteral("Infinity")
        << QStringLiteral("Infinity%") << true;
    // Position by position: 1 + 0 (true is no number), 0 + 3, 0, 2. Maps and lists mix freely, the
    // text "b" adds nothing, and a previous document that is a list totals 0.
    QTest::newRow("values of the wrong type count as 0")
        << energy << QByteArray(R"({"a":[1,"x",null,2],"b":"text","c":{"k":true,"m":3}})")
        << QByteArray(R"([1,2])") << std::vector<double>{1, 3, 0, 2} << 6.0 << 0.0 << none
        << QString() << false;
    QTest::newRow("data that is not a map")
        << energy << QByteArray("[[1,2]]") << QByteArray() << std::vector<double>{} << 0.0 << 0.0
        << none << QString() << false;

    // The last year counts as incomplete, so the total is the one before it, 4, and the comparison
    // uses the year before that, 3: (3 - 4) / 3 = -33.33. The previous value comes from the same
    // document, so no second one is given.
    QTest::newRow("carbon: last complete year against the one before")
        << carbon << QByteArray(R"({"years":["2020","2021","2022","2023","2024"],
                                    "levelData":{"1":{"name":"A","data":[1,2,3,4,5]}}})")
        << QByteArray() << std::vector<double>{1, 2, 3, 4, 5} << 4.0 << 3.0
        << QStringLiteral("-33.33") << QStringLiteral("33.33%") << false;
    QTest::newRow("carbon: levels summed")
        << carbon << QByteArray(R"({"years":["2020","2021","2022","2023","2024"],
                                    "levelData":{"1":{"data":[1,1,1,1,1]},
                                                 "2":{"data":[1,2,3,4,5]}}})")
        << QByteArray() << std::vector<double>{2, 3, 4, 5, 6} << 5.0 << 4.0
        << QStringLiteral("-25.00") << QStringLiteral("25%") << false;
    // The total is 7, from 2023. No year precedes it, so the previous total is 0 and the
    // comparison hidden.
    QTest::newRow("carbon: two years have no comparison")
        << carbon << QByteArray(R"({"years":["2023","2024"],"levelData":{"1":{"data":[7,9]}}})")
        << QByteArray() << std::vector<double>{7, 9} << 7.0 << 0.0 << none << QString() << false;
    QTest::newRow("carbon: one year has no total")
        << carbon << QByteArray(R"({"years":["2024"],"levelData":{"1":{"data":[7]}}})")
        << QByteArray() << std::vector<double>{7} << 0.0 << 0.0 << none << QString() << false;
    // Level 3 alone gives the series, with 0 for the text "1" and for null. The total 4 is the
    // second to last value; the one before is 0, so there is no comparison.
    QTest::newRow("carbon: garbage levels")
        << carbon << QByteArray(R"({"years":"2024","levelData":{"1":{"data":"abc"},"2":5,
                                    "3":{"data":["1",2,null,4,5]},"4":{"name":"no data"}}})")
        << QByteArray() << std::vector<double>{0, 2, 0, 4, 5} << 4.0 << 0.0 << none << QString()
        << false;
    QTest::newRow("carbon: no levels")
        << carbon << QByteArray(R"({"levelData":[]})") << QByteArray() << std::vector<double>{}
        << 0.0 << 0.0 << none << QString() << false;
}

void TestGraphTileData::reducesSeriesAndComparison() {
    QFETCH(QString, category);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, lastData);
    QFETCH(std::vector<double>, current);
    QFETCH(double, total);
    QFETCH(double, previousTotal);
    QFETCH(QString, percentage);
    QFETCH(QString, comparison);
    QFETCH(bool, decreased);

    // reduce() takes a pointer that may be null, so the parsed document is kept in a local that
    // outlives the call.
    const std::optional<Json> last =
        lastData.isEmpty() ? std::nullopt : std::optional<Json>(parsed(lastData));
    const GraphTileData values =
        GraphTileData::reduce(category, parsed(data), last ? &*last : nullptr);

    QCOMPARE(values.current, current);
    QCOMPARE(values.total, total);
    QCOMPARE(values.previousTotal, previousTotal);
    QCOMPARE(values.percentage, percentage);
    QCOMPARE(values.comparisonShown(true), !comparison.isEmpty());
    // Passing false hides the comparison whatever the data says.
    QVERIFY(!values.comparisonShown(false));
    if (!comparison.isEmpty()) {
        QCOMPARE(values.comparisonText(), comparison);
        QCOMPARE(values.decreased(), decreased);
    }
}

void TestGraphTileData::formatsTotalsInUsEnglish_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped") << 1234567.891 << QStringLiteral("1,234,567.89");
    QTest::newRow("two decimals") << 48.0 << QStringLiteral("48.00");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("negative") << -1234.5 << QStringLiteral("-1,234.50");
}

void TestGraphTileData::formatsTotalsInUsEnglish() {
    QFETCH(double, value);
    QFETCH(QString, text);
    // German swaps the two separators, so a formatter that used the default locale would write
    // 1.234.567,89 and fail. A default-constructed QLocale holds the current default, ready to be
    // put back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString formatted = GraphTileData::formatNumber(value);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // later tests in German.
    QLocale::setDefault(before);
    QCOMPARE(formatted, text);
}

void TestGraphTileData::labelsFollowThePeriod_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("texts"); // the labels shown

    QStringList hours; // the 24 hours before the current one
    // At 14:37 the running hour is left out: the list goes from 14:00 yesterday through 23:00 and
    // 00:00 to 13:00. hour % 24 wraps the count, and the zero fill turns 0 into 00.
    for (int hour = 14; hour < 38; ++hour) {
        hours.append(QStringLiteral("%1:00").arg(hour % 24, 2, 10, QLatin1Char('0')));
    }
    QTest::newRow("24 hours up to this one")
        << QStringLiteral("24_hours") << clock("2024-03-15T14:37:12Z") << hours;
    QTest::newRow("7 days end yesterday")
        << QStringLiteral("7_days") << clock("2024-03-15T14:37:12Z")
        << QStringList{"8", "9", "10", "11", "12", "13", "14"};
    QStringList thirtyDays; // 14 February to 14 March of a leap year
    for (int day = 14; day <= 29; ++day) {
        thirtyDays.append(QString::number(day));
    }
    // The first of a month also names the month, as day/month. The count is 16 days of February,
    // this one and 13 more of March, 30 in all.
    thirtyDays.append(QStringLiteral("1/3"));
    for (int day = 2; day <= 14; ++day) {
        thirtyDays.append(QString::number(day));
    }
    QTest::newRow("30 days across a month's end")
        << QStringLiteral("30_days") << clock("2024-03-15T14:37:12Z") << thirtyDays;
    // March 2023 to February 2024; the running month is left out and January carries its year.
    QTest::newRow("12 complete months")
        << QStringLiteral("12_months") << clock("2024-03-15T14:37:12Z")
        << QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1/2024", "2"};
    // 29 February 2023 doesn't exist. From this date the labels run from March 2023 to January
    // 2024, 11 of them instead of 12.
    QTest::newRow("12 months from a day last year lacks")
        << QStringLiteral("12_months") << clock("2024-02-29T09:00:00Z")
        << QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1/2024"};
    QTest::newRow("carbon has no period")
        << QString() << clock("2024-03-15T14:37:12Z") << QStringList{};
    QTest::newRow("no clock yet") << QStringLiteral("7_days") << QDateTime() << QStringList{};
}

void TestGraphTileData::labelsFollowThePeriod() {
    QFETCH(QString, period);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, texts);
    QStringList shown;
    for (const std::optional<ChartLabel>& label : GraphTileData::periodLabels(period, now)) {
        // A label may be absent or present but not shown; none of these periods may yield either
        // kind.
        QVERIFY(label && label->shown);
        shown.append(label->text);
    }
    QCOMPARE(shown, texts);
}

// Starts a QCoreApplication only, so nothing in these tests may create a widget.
QTEST_GUILESS_MAIN(TestGraphTileData)
#include "tst_graph_tile_data.moc"

/*
 * Checks the figures that ChartData works out when it is built: the y range, series cut or padded
 * to the labels, and donut totals with their percentages. The helpers line() and pie() go through
 * the two factories, standard and donut, with all settings fixed that a test does not vary, and
 * the tests then read the fields of the result. Slots ending in _data supply rows to the slot of
 * the same name, which runs once per row. Nothing is painted, so the tests run without a GUI
 * application.
 */
#include "charts/chart_data.h"

#include <QTest>

#include <cmath>

namespace {

// NaN marks a gap in the literal lists and becomes a default-constructed ChartValue. Kept as a
// number it would spoil comparisons, because NaN does not equal itself.
ChartValues vals(std::initializer_list<double> list) {
    ChartValues result;
    for (double value : list) {
        result.emplace_back(std::isnan(value) ? ChartValue() : ChartValue(value));
    }
    return result;
}

ChartLabels labelsOf(int count) {
    ChartLabels labels;
    for (int index = 0; index < count; ++index) {
        labels.push_back(ChartLabel{QString::number(index), true});
    }
    return labels;
}

// Passes an empty tap callback and no selected key. The label count is the part that matters, as
// series are fitted to it.
ChartData line(ChartSeries series, int labelCount) {
    return ChartData::standard({}, std::make_shared<ColorMap>(), std::move(series), std::nullopt,
                               labelsOf(labelCount));
}

// Caption colour and font size are distinctive values that donutSettings reads back; ofTotal
// decides how pieShares expects the total to be found.
ChartData pie(PieData data, bool ofTotal) {
    ChartData::DonutOptions options;
    options.centerCaption = "caption";
    options.captionColor = 0xFF00FF00;
    options.fontSize = 11;
    options.ofTotal = ofTotal;
    options.showCenterValue = true;
    return ChartData::donut(std::make_shared<ColorMap>(), std::move(data), options);
}

constexpr double absent = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Makes the two types known to the meta-type system that carries test columns. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ChartSeries)
Q_DECLARE_METATYPE(PieData)

class TestChartData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The largest value is rounded up to one decimal, not to the nearest: 0.03 gives 0.1 and 8.01
    // gives 8.1, while 37.2 is kept as it is.
    void yRange_data() {
        QTest::addColumn<ChartSeries>("series");
        QTest::addColumn<double>("yMax");
        QTest::newRow("37.2") << ChartSeries{{"a", vals({1, 37.2, 5})}} << 37.2;
        QTest::newRow("1234.56") << ChartSeries{{"a", vals({1234.56})}} << 1234.6;
        QTest::newRow("0.26") << ChartSeries{{"a", vals({0.1, 0.26})}} << 0.3;
        QTest::newRow("0.03") << ChartSeries{{"a", vals({0.03, 0.01})}} << 0.1;
        // A range without a positive maximum falls back to 1.0, so the chart never gets a range of
        // zero height. The rows cover zeros, gaps, no series and negative values.
        QTest::newRow("all zero") << ChartSeries{{"a", vals({0, 0, 0})}} << 1.0;
        QTest::newRow("all absent") << ChartSeries{{"a", vals({absent, absent})}} << 1.0;
        QTest::newRow("no series") << ChartSeries{} << 1.0;
        QTest::newRow("negative") << ChartSeries{{"a", vals({-3, -7})}} << 1.0;
        // The largest over every series, absent values skipped.
        QTest::newRow("across series")
            << ChartSeries{{"a", vals({2, absent})}, {"b", vals({absent, 8.01})}} << 8.1;
    }
    void yRange() {
        QFETCH(ChartSeries, series);
        QFETCH(double, yMax);
        const ChartData data = line(series, 3);
        // The lower end stays at 0 for the row with negative values too.
        QCOMPARE(data.yMin, 0.0);
        QCOMPARE(data.yMax, yMax);
    }

    // Fitting works at the end of a series: five values for three labels lose the last two, and
    // one value gets two gaps after it.
    void seriesFitTheLabels() {
        const ChartData data = line(
            {{"long", vals({1, 2, 3, 4, 5})}, {"short", vals({1})}, {"exact", vals({1, 2, 3})}}, 3);
        QCOMPARE(*data.series.find("long"), vals({1, 2, 3}));
        QCOMPARE(*data.series.find("short"), vals({1, absent, absent}));
        QCOMPARE(*data.series.find("exact"), vals({1, 2, 3}));
        // The series keep the caller's order.
        QCOMPARE(data.series.at(0).first, QString("long"));
        QCOMPARE(data.series.at(1).first, QString("short"));

        // Values that are not numbers are gaps, and stay out of the range.
        const double infinity = std::numeric_limits<double>::infinity();
        // Built without vals(), which would turn NaN into a gap before ChartData sees it. Were the
        // infinity kept, it would also become yMax.
        const ChartData odd =
            line({{"a", {ChartValue(infinity), ChartValue(5.0), ChartValue(std::nan(""))}}}, 3);
        QCOMPARE(*odd.series.find("a"), vals({absent, 5, absent}));
        QCOMPARE(odd.yMax, 5.0);

        // Without labels nothing is cut or padded.
        const ChartData unlabelled = line({{"a", vals({1, 2, 3, 4})}}, 0);
        QCOMPARE(*unlabelled.series.find("a"), vals({1, 2, 3, 4}));
    }

    void standardChartSettings() {
        const ChartData data = line({{"a", vals({1})}}, 1);
        QCOMPARE(data.fontSize, 14.0);
        QCOMPARE(data.labelColor, ZelvoColors::Std::black);
        QCOMPARE(data.unit, QString());
        QVERIFY(data.touchEnabled);
        QVERIFY(!data.pieMode);
    }

    void pieShares_data() {
        QTest::addColumn<PieData>("input");
        QTest::addColumn<bool>("ofTotal");
        QTest::addColumn<double>("pieTotal");
        QTest::addColumn<PieData>("pieData");
        QTest::addColumn<PieData>("percentages");
        // With ofTotal the "total" entry gives the whole and is then replaced by what the others
        // leave: 100 - 37.5 = 62.5.
        QTest::newRow("of total") << PieData{{"id1", 37.5}, {"total", 100}} << true << 100.0
                                  << PieData{{"id1", 37.5}, {"total", 62.5}}
                                  << PieData{{"id1", 37.5}, {"total", 62.5}};
        // The remainder keeps its place and key even when it comes first.
        QTest::newRow("total first") << PieData{{"total", 200}, {"a", 50}, {"b", 100}} << true
                                     << 200.0 << PieData{{"total", 50}, {"a", 50}, {"b", 100}}
                                     << PieData{{"total", 25}, {"a", 25}, {"b", 50}};
        // A missing total counts as 0, so the remainder 0 - 15 = -15 is appended under "total".
        // Percentages stay empty, since there is no positive whole to divide by.
        QTest::newRow("of total without a total")
            << PieData{{"a", 10}, {"b", 5}} << true << 0.0
            << PieData{{"a", 10}, {"b", 5}, {"total", -15}} << PieData{};
        // Without ofTotal the whole is the sum: 30 + 10 = 40, and 30 / 40 gives 75 percent.
        QTest::newRow("sum") << PieData{{"a", 30}, {"b", 10}} << false << 40.0
                             << PieData{{"a", 30}, {"b", 10}} << PieData{{"a", 75}, {"b", 25}};
        QTest::newRow("sum zero") << PieData{{"a", 0}, {"b", 0}} << false << 0.0
                                  << PieData{{"a", 0}, {"b", 0}} << PieData{};
        // A sum of 5 - 9 = -4 is still reported as pieTotal, but like a zero sum it yields no
        // percentages.
        QTest::newRow("sum negative") << PieData{{"a", 5}, {"b", -9}} << false << -4.0
                                      << PieData{{"a", 5}, {"b", -9}} << PieData{};
        QTest::newRow("empty") << PieData{} << false << 0.0 << PieData{} << PieData{};
    }
    void pieShares() {
        QFETCH(PieData, input);
        QFETCH(bool, ofTotal);
        QFETCH(double, pieTotal);
        QFETCH(PieData, pieData);
        QFETCH(PieData, percentages);
        const ChartData data = pie(input, ofTotal);
        QCOMPARE(data.pieTotal, pieTotal);
        QCOMPARE(data.pieData, pieData);
        QCOMPARE(data.percentages, percentages);
    }

    void donutSettings() {
        const ChartData data = pie({{"a", 1}}, false);
        QVERIFY(data.pieMode);
        QVERIFY(!data.touchEnabled);
        QVERIFY(data.showCenter);
        QCOMPARE(data.unit, QString("%"));
        QCOMPARE(data.labelColor, QRgb(0xFF00FF00)); // the caption colour
        QCOMPARE(data.fontSize, 11.0);
        // The fallback range again, as a donut has no series.
        QCOMPARE(data.yMax, 1.0);
        QVERIFY(data.labels.empty());
        QVERIFY(data.series.empty());
    }
};

QTEST_GUILESS_MAIN(TestChartData)
#include "tst_chart_data.moc"

/*
 * Checks the line chart from its geometry to its pixels: columns and values mapped to positions,
 * curves and fills with gaps, thinning and placing of labels, the value box of a selected column,
 * and positions turned back into columns. Each test builds its data with chartData(), then calls
 * layout() for geometry alone or render() to paint, and queries the chart after that, since
 * positions depend on the size given there. Many expected numbers follow from plotSize and
 * gapSeries(), whose columns and heights come out as round values.
 */
#include "charts/chart_label_builder.h"
#include "charts/zelvo_std_chart.h"
#include "widget_fixture.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr double absent = std::numeric_limits<double>::quiet_NaN();
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb wash = ZelvoStdChart::washColour;

// NaN stands for a gap and becomes an empty ChartValue, so a series can be written as a plain list
// of numbers.
ChartValues vals(std::initializer_list<double> list) {
    ChartValues result;
    for (double value : list) {
        result.emplace_back(std::isnan(value) ? ChartValue() : ChartValue(value));
    }
    return result;
}

// The shown flag applies to all labels. Tests that need a mixture change single entries
// afterwards.
ChartLabels labelsOf(const QStringList& texts, bool shown = true) {
    ChartLabels labels;
    for (const QString& text : texts) {
        labels.push_back(ChartLabel{text, shown});
    }
    return labels;
}

ChartLabels hourLabels() {
    QStringList texts;
    for (int hour = 0; hour < 24; ++hour) {
        // Pads the hour to two digits, so all 24 labels have the same number of characters.
        texts.append(QString("%1:00").arg(hour, 2, 10, QChar('0')));
    }
    return labelsOf(texts);
}

// By default only "a" has a colour. A second series stays without one unless a test passes its own
// map, which selectedColumnShowsDotsAndValues relies on.
ChartData chartData(ChartSeries series, ChartLabels labels, ColorMap colours = {{"a", blue}},
                    std::optional<QString> selectedKey = std::nullopt,
                    ChartData::LabelTap onLabelTap = {}) {
    return ChartData::standard(std::move(onLabelTap), std::make_shared<ColorMap>(colours),
                               std::move(series), std::move(selectedKey), std::move(labels));
}

// Takes the chart by reference because tests read its placed labels, value box and column width
// after painting.
QImage render(ZelvoStdChart& chart, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    chart.paint(painter, size);
    return image;
}

QImage render(const ChartData& data, std::optional<int> selected, QSize size) {
    ZelvoStdChart chart(data, selected);
    return render(chart, size);
}

// Ten columns 50 wide, hidden labels so that the label band keeps its
// least height: x(i) = 35 + 50 i, the plot runs from y 0 to 200, and a value
// of 2 in a range up to 4 lies on y 100.
const QSize plotSize(520, 210);
// Hidden labels still create columns, so the plot gets its ten columns with no text in the way of
// the sampled pixels.
ChartLabels hiddenLabels() {
    return labelsOf({"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"}, false);
}
// The single 4 at the end sets yMax, which puts every 2 at half height. Columns 4 and 5 are the
// gap.
ChartValues gapSeries() {
    return vals({2, 2, 2, 2, absent, absent, 2, 2, 2, 4});
}

// Source-over of one unpremultiplied colour on another.
QRgb over(QRgb source, QRgb destination) {
    // The result is unpremultiplied, like the pixels of a Format_ARGB32 image. At least one colour
    // must have some alpha, otherwise the division by a is 0 / 0. Half transparent white (sa 0.5)
    // over opaque black gives a = 1 and about 128 for each channel.
    const double sa = qAlpha(source) / 255.0;
    const double da = qAlpha(destination) / 255.0;
    const double a = sa + da * (1 - sa);
    auto mix = [&](int s, int d) { return qRound((s * sa + d * da * (1 - sa)) / a); };
    return qRgba(mix(qRed(source), qRed(destination)), mix(qGreen(source), qGreen(destination)),
                 mix(qBlue(source), qBlue(destination)), qRound(a * 255));
}

// Picks out the solid parts of black text. Faint glyph edges fail the alpha test and light
// backgrounds the grey test.
bool isDark(QRgb pixel) {
    return qAlpha(pixel) > 128 && qGray(pixel) < 128;
}

} // namespace

class TestChartLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        initWidgetTests();
        // The value box formats numbers by the default locale, and a test below expects
        // "1,234.57".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void withoutLabelsOnlyTheWashIsDrawn() {
        const ChartData data = chartData({{"a", vals({1, 2, 3})}}, {});
        // Column 1 is selected on purpose: without labels there are no columns, so the selection
        // must draw nothing either.
        ZelvoStdChart chart(data, 1);
        const QImage image = render(chart, QSize(200, 100));
        // With no labels to divide the width by, the column width is defined as 0, and no position
        // can hit a column.
        QCOMPARE(chart.xWidth(), 0.0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QVERIFY2(near(image.pixel(x, y), wash), qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
        QCOMPARE(chart.getIndex(QPointF(100, 50)), std::nullopt);
    }

    void columnsAndValuesMapOntoThePlot() {
        const ChartData data = chartData({{"a", gapSeries()}}, hiddenLabels());
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(plotSize);
        // The label band is never lower than 10, even with all labels hidden, so the plot is 210 -
        // 10 = 200 high.
        QCOMPARE(chart.bottomMargin(), 10.0);
        // The width of 520 less 10 on either side leaves 500 for ten columns.
        QCOMPARE(chart.xWidth(), 50.0);
        QCOMPARE(chart.columnLeft(0), 10.0);
        // Points sit in the middle of their column: 10 + 50 / 2 = 35.
        QCOMPARE(chart.xAxis(0), 35.0);
        QCOMPARE(chart.xAxis(9), 485.0);
        QCOMPARE(chart.yAxis(4), 0.0);   // yMax on the top margin
        QCOMPARE(chart.yAxis(0), 200.0); // yMin on the top of the label band
        // Half of yMax 4 is half the height: 200 - 2 / 4 * 200 = 100. The same formula, without
        // clamping, puts -2 on 300.
        QCOMPARE(chart.yAxis(2), 100.0);
        QCOMPARE(chart.yAxis(-2), 300.0); // negative values fall below the plot
    }

    void curvesLeaveEveryPointLevel() {
        const ChartData data = chartData({{"a", vals({1, 3})}}, labelsOf({"a", "b"}, false));
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(QSize(420, 210));
        const QPainterPath path = chart.drawCPath(*data.series.find("a"));
        // One move and one cubic curve, which QPainterPath stores as three elements: two control
        // points and the end point.
        QCOMPARE(path.elementCount(), 4);
        // The columns are (420 - 20) / 2 = 200 wide, so the points lie at x 110 and 310. The
        // control distance uses the full width and is 105, which puts the control points at 215
        // and 205, past each other. Each keeps the height of its own point, so the curve leaves
        // and arrives level.
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(chart.xAxis(0), chart.yAxis(1)));
        // Control points half of the whole width's column (420 / 2 / 2) away.
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(chart.xAxis(0) + 105, chart.yAxis(1)));
        QCOMPARE(QPointF(path.elementAt(2)), QPointF(chart.xAxis(1) - 105, chart.yAxis(3)));
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(chart.xAxis(1), chart.yAxis(3)));
    }

    void lineAndFillStopAtGaps() {
        const ChartData data = chartData({{"a", gapSeries()}}, hiddenLabels());
        const QImage image = render(data, std::nullopt, plotSize);
        QVERIFY(near(image.pixel(5, 5), wash));
        // The stroke's upper half over the wash, nothing above it.
        QVERIFY(qAlpha(image.pixel(85, 99)) > 180);
        QVERIFY(qBlue(image.pixel(85, 99)) > qRed(image.pixel(85, 99)) + 100);
        QVERIFY(near(image.pixel(85, 95), wash));
        // The fill under the line, fading towards the bottom.
        const QRgb fill = image.pixel(85, 150);
        QVERIFY(qBlue(fill) > qRed(fill) + 100);
        QVERIFY(qAlpha(fill) > qAlpha(wash) + 30);
        // The gradient is strongest near the line, so alpha falls on the way down.
        QVERIFY(qAlpha(image.pixel(85, 120)) > qAlpha(image.pixel(85, 190)));
        // The gap: no line and the fill down on the bottom line.
        for (const int x : {235, 285}) {
            QVERIFY(near(image.pixel(x, 99), wash));
            QVERIFY(near(image.pixel(x, 150), wash));
            QVERIFY(near(image.pixel(x, 199), wash));
        }
        // Column 7, behind the gap, where the fill has to start again.
        QVERIFY(qBlue(image.pixel(385, 150)) > qRed(image.pixel(385, 150)) + 100);
    }

    void absentSeriesFillsNothing() {
        const ChartData data =
            chartData({{"a", vals({absent, absent, absent})}}, labelsOf({"x", "y", "z"}, false));
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(plotSize);
        // A series of gaps gives no line at all, but its fill path still has a bounding box, flat
        // on the bottom of the plot, so it covers no area.
        QVERIFY(chart.drawCPath(*data.series.find("a")).isEmpty());
        const QRectF fill = chart.fillCPath(*data.series.find("a")).boundingRect();
        QCOMPARE(fill.height(), 0.0);
        QCOMPARE(fill.top(), chart.plotBottom());
    }

    void highlightedSeriesIsThickOthersFaded() {
        // a on y 50, b on y 150.
        auto render = [](std::optional<QString> selectedKey) {
            // The last value of a is 4 and sets the range, so 3 lies on 200 - 3 / 4 * 200 = 50 and
            // 1 on 150.
            const ChartData data =
                chartData({{"a", vals({3, 3, 3, 3, 3, 3, 3, 3, 3, 4})},
                           {"b", vals({1, 1, 1, 1, 1, 1, 1, 1, 1, 1})}},
                          hiddenLabels(), {{"a", blue}, {"b", red}}, selectedKey);
            // The lambda hides the function of the same name, so the call needs the leading
            // colons.
            return ::render(data, std::nullopt, plotSize);
        };
        const QImage none = render(std::nullopt);
        const QImage a = render("a");
        const QImage b = render("b");
        // Two rows above a line only a thick stroke reaches.
        QCOMPARE(qAlpha(a.pixel(85, 48)), 255);
        QCOMPARE(qAlpha(b.pixel(85, 148)), 255);
        // Without a highlight both lines are thin, and neither makes the row two above it opaque.
        QVERIFY(qAlpha(none.pixel(85, 48)) < 255);
        QVERIFY(qAlpha(none.pixel(85, 148)) < 255);
        // Just above a line: fainter when another series is highlighted.
        QVERIFY(qAlpha(b.pixel(85, 49)) < qAlpha(none.pixel(85, 49)) - 40);
        // The counterpart for b, so fading is checked in both directions.
        QVERIFY(qAlpha(a.pixel(85, 149)) < qAlpha(none.pixel(85, 149)) - 40);
        // The fill keeps its strength.
        QVERIFY(near(b.pixel(85, 100), none.pixel(85, 100)));
    }

    // The label texts are the same in each group of rows while the width changes, so the rows show
    // the step growing as the columns get narrower.
    void labelsThatDoNotFitAreDroppedEvenly_data() {
        QTest::addColumn<ChartLabels>("labels");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("step"); // every step-th shown label is drawn
        // From 14 February: "1/3" is among them.
        const QDateTime days(QDate(2024, 2, 14), QTime(0, 0));
        // The end is exclusive: 14 February to 14 March makes 30 labels, as 2024 is a leap year.
        const ChartLabels month = ChartLabelBuilder::createDayLabel(days, days.addDays(30));
        // Shown on the full hour only, from the second column on.
        const QDateTime quarters(QDate(2024, 3, 14), QTime(14, 45));
        // A day of quarter hours from 14:45 makes 96 columns with 24 shown labels, at index 1, 5,
        // 9 and so on.
        const ChartLabels quarterHours =
            ChartLabelBuilder::createTimeLabel(quarters, quarters.addDays(1), 15min);
        QTest::newRow("30 days, 1x1 tile of 1024x720") << month << 330 << 3;
        QTest::newRow("30 days, 1x1 tile of 1920x1080") << month << 620 << 2;
        QTest::newRow("30 days, full screen") << month << 1920 << 1;
        QTest::newRow("24 hours, 1x1 tile of 1024x720") << hourLabels() << 330 << 4;
        // At 280 the columns are 260 / 24 or about 10.8 wide. Four of them, about 43, are too
        // narrow for a label and its gap, so the step is five, about 54. At 330 four columns give
        // about 52, which is enough.
        QTest::newRow("24 hours, narrow tile") << hourLabels() << 280 << 5;
        QTest::newRow("24 hours, half screen") << hourLabels() << 700 << 2;
        QTest::newRow("24 hours, full screen") << hourLabels() << 1920 << 1;
        QTest::newRow("quarter hours, half screen") << quarterHours << 700 << 2;
        QTest::newRow("quarter hours, full screen") << quarterHours << 1920 << 1;
    }
    void labelsThatDoNotFitAreDroppedEvenly() {
        QFETCH(ChartLabels, labels);
        QFETCH(int, width);
        QFETCH(int, step);
        const QSize size(width, 160);
        // One value per label, so no series is cut or padded and the labels alone decide the
        // layout.
        const ChartData data = chartData({{"a", ChartValues(labels.size(), 1.0)}}, labels);
        ZelvoStdChart chart(data, std::nullopt);
        const QImage image = render(chart, size);

        std::vector<int> expected;
        int shown = 0;
        for (int index = 0; index < int(labels.size()); ++index) {
            // The counter moves on at shown labels only, since && stops before it for absent and
            // hidden ones. For the quarter hours with step 2 the expected columns are therefore 1,
            // 9, 17 and so on, not every second column.
            if (labels[index] && labels[index]->shown && shown++ % step == 0) {
                expected.push_back(index);
            }
        }
        std::vector<int> indexes;
        for (const auto& label : chart.placedLabels()) {
            indexes.push_back(label.index);
        }
        QCOMPARE(indexes, expected);

        // Neighbouring labels keep at least the width of one digit between them.
        const qreal gap = ChartText("0", 14, Qt::black).width();
        QRectF previous;
        for (const auto& label : chart.placedLabels()) {
            const QRectF rect = chart.labelRect(label);
            QVERIFY(rect.left() >= 0);
            QVERIFY(rect.right() <= width);
            // A null rectangle means that there is no label before this one.
            QVERIFY2(previous.isNull() || previous.right() + gap <= rect.left(),
                     qPrintable(label.text.text()));
            QCOMPARE(rect.top(), chart.plotBottom());
            // A label that touches a chart edge may have been pushed inwards, so only the others
            // must be centred.
            if (rect.left() > 0 && rect.right() < width) {
                QCOMPARE(rect.center().x(), chart.xAxis(label.index)); // under its point
            }
            previous = rect;
        }
        // The band is as high as a label plus 5. Every label here has one line, so the first one
        // can stand for all.
        QCOMPARE(chart.bottomMargin(), chart.placedLabels().front().text.height() + 5);
        // Every dark pixel of the label band belongs to a placed label.
        for (int y = qCeil(chart.plotBottom()); y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (!isDark(image.pixel(x, y))) {
                    continue;
                }
                bool inside = false;
                for (const auto& label : chart.placedLabels()) {
                    inside = inside || chart.labelRect(label).adjusted(-1, -1, 1, 1).contains(x, y);
                }
                QVERIFY2(inside, qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
    }

    void wideLabelWidensTheStep() {
        // Columns 80 wide; the first label, moved onto the chart's left edge,
        // reaches into the third column, so only every third label is kept.
        const QString wide = "Wednesday 13 March 2024 10:00";
        const qreal wideWidth = ChartText(wide, 14, Qt::black).width();
        // The numbers below hold only for a text in this range, so a different font fails here and
        // reports the measured width.
        QVERIFY2(wideWidth > 200 && wideWidth < 235, qPrintable(QString::number(wideWidth)));
        const ChartData data =
            chartData({{"a", ChartValues(6, 1.0)}}, labelsOf({wide, "1", "2", "3", "4", "5"}));
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(QSize(500, 160));
        std::vector<int> indexes;
        for (const auto& label : chart.placedLabels()) {
            indexes.push_back(label.index);
        }
        // The points lie at 50, 130, 210 and 290. The first label starts at 0 and ends between 200
        // and 235, which leaves no room for the label centred on 210, while the one on 290 is
        // free. The step found for this pair applies to the whole axis.
        QCOMPARE(indexes, (std::vector<int>{0, 3}));
        QCOMPARE(chart.labelRect(chart.placedLabels()[0]).left(), 0.0);
        QCOMPARE(chart.labelRect(chart.placedLabels()[1]).center().x(), chart.xAxis(3));
    }

    void labelsMoveInsideTheChartAtItsEdges() {
        // Too wide to stay centred under the first or the last of three
        // columns 100 wide.
        const QString wide = "Wednesday 13 March";
        const qreal wideWidth = ChartText(wide, 14, Qt::black).width();
        // Above 120 the text sticks out at both edges, as the outer points are only 60 from them;
        // below 200 it fits under the middle column.
        QVERIFY2(wideWidth > 120 && wideWidth < 200, qPrintable(QString::number(wideWidth)));
        // Left edges by column: pushed to 0, centred on the middle point at 160, and pushed back
        // so that the text ends at 320.
        const qreal lefts[] = {0, 160 - wideWidth / 2, 320 - wideWidth};
        for (const int column : {0, 1, 2}) {
            // Only one label is shown at a time, so no neighbour can influence its place.
            ChartLabels labels = labelsOf({"", "", ""}, false);
            labels[column] = ChartLabel{wide, true};
            const ChartData data = chartData({{"a", ChartValues(3, 1.0)}}, labels);
            ZelvoStdChart chart(data, std::nullopt);
            chart.layout(QSize(320, 160));
            QCOMPARE(chart.placedLabels().size(), size_t(1));
            QCOMPARE(chart.labelRect(chart.placedLabels()[0]).left(), lefts[column]);
        }
        // A label wider than the whole chart is left out; the others stay.
        const ChartData data =
            chartData({{"a", ChartValues(3, 1.0)}}, labelsOf({"1", wide + wide + wide, "3"}));
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(QSize(320, 160));
        std::vector<int> indexes;
        for (const auto& label : chart.placedLabels()) {
            indexes.push_back(label.index);
        }
        QCOMPARE(indexes, (std::vector<int>{0, 2}));
    }

    void hiddenAndAbsentLabelsKeepTheirColumns() {
        ChartLabels labels{std::nullopt, ChartLabel{"hidden", false}, ChartLabel{"a\nb", true}};
        const ChartData data = chartData({{"a", ChartValues(3, 1.0)}}, labels);
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(QSize(320, 160));
        // All three entries count for the width, (320 - 20) / 3 = 100, though only the last one is
        // placed.
        QCOMPARE(chart.xWidth(), 100.0);
        QCOMPARE(chart.placedLabels().size(), size_t(1));
        QCOMPARE(chart.placedLabels()[0].index, 2);
        // Two lines raise the label band.
        const ChartText line("a", 14, Qt::black);
        // The band grows with the tallest label: two line heights plus the usual 5.
        QCOMPARE(chart.bottomMargin(), 2 * line.height() + 5);
    }

    void selectedColumnShowsDotsAndValues() {
        const ChartData data =
            chartData({{"a", gapSeries()}, {"b", vals({0, 1234.567, 0, 0, 0, 0, 0, 0, 0, 0})}},
                      hiddenLabels());
        ZelvoStdChart chart(data, 1);
        const QImage image = render(chart, plotSize);
        // Dots in the series colour, black without one.
        QCOMPARE(image.pixel(85, qRound(chart.yAxis(2))), blue);
        // Series b has no entry in the colour map, so its dot and its value text are black.
        QCOMPARE(image.pixel(85, qRound(chart.yAxis(1234.567))), ZelvoColors::Std::black);
        const auto tooltip = chart.tooltip();
        QVERIFY(tooltip);
        QCOMPARE(tooltip->title.text(), QString("L1")); // hidden labels still title the box
        QCOMPARE(tooltip->values.size(), size_t(2));
        QCOMPARE(tooltip->values[0].text(), QString("2"));
        QCOMPARE(tooltip->values[0].colour(), QColor(blue));
        // Values in the box are grouped and rounded to at most two decimals, and come in the order
        // of the series.
        QCOMPARE(tooltip->values[1].text(), QString("1,234.57"));
        QCOMPARE(tooltip->values[1].colour(), QColor(Qt::black));
        const QRectF box = tooltip->box;
        // The box begins 7 right of the point and at 30 percent of the chart's height, here 63.
        // Its width is the widest text plus 5 of padding on each side.
        QCOMPARE(box.left(), 85.0 + 7);
        QCOMPARE(box.top(), 0.3 * plotSize.height());
        QCOMPARE(box.width(), tooltip->values[1].width() + 10);
        QCOMPARE(box.height(), tooltip->title.height() + tooltip->values[0].height() +
                                   tooltip->values[1].height() + 10);
        // The near-white box over the chart, in its padding.
        const QPoint padding = (box.topLeft() + QPointF(3, 3)).toPoint();
        // Painting the same chart without a selection gives the colour beneath the box, on which
        // boxColour is then laid by over(). The last argument leaves room for rounding in the
        // blend.
        const QRgb under = render(data, std::nullopt, plotSize).pixel(padding);
        QVERIFY(near(image.pixel(padding), over(ZelvoStdChart::boxColour, under), 3));
    }

    void valueBoxFlipsAtTheRightEdge_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("flipped");
        QTest::newRow("left") << 0 << false;
        QTest::newRow("middle") << 6 << false;
        // Column 9 has its point on 485. To the right only 18 pixels remain between the 7 pixel
        // offset and the margin at 510, so the box goes to the other side and ends at 478.
        QTest::newRow("last") << 9 << true;
    }
    void valueBoxFlipsAtTheRightEdge() {
        QFETCH(int, column);
        QFETCH(bool, flipped);
        const ChartData data =
            chartData({{"a", vals({1234.5, 2, 2, 2, 2, 2, 2, 2, 2, 2})}}, hiddenLabels());
        // Column 0 holds the longest text, so the unflipped box is tested with a wide value too.
        ZelvoStdChart chart(data, column);
        render(chart, plotSize);
        const QRectF box = chart.tooltip()->box;
        const qreal x = chart.xAxis(column);
        QCOMPARE(box.left(), flipped ? x - 7 - box.width() : x + 7);
        QVERIFY(box.right() <= plotSize.width() - ZelvoStdChart::rightMargin);
    }

    void valueBoxStaysAboveTheLabelBand() {
        const ChartData data = chartData({{"a", gapSeries()}}, hiddenLabels());
        ZelvoStdChart chart(data, 1);
        const QSize low(520, 80);
        render(chart, low);
        const QRectF box = chart.tooltip()->box;
        // A guard for the test itself: at 30 percent of 80, which is 24, the box must really be
        // too tall for the plot that ends on 70. Otherwise the next check would not exercise the
        // shift.
        QVERIFY(0.3 * low.height() + box.height() > chart.plotBottom());
        // The box is moved up until it ends 5 above the label band, here on 65.
        QCOMPARE(box.bottom(), chart.plotBottom() - 5);
    }

    void nothingShownForEmptySelections_data() {
        QTest::addColumn<ChartSeries>("series");
        QTest::addColumn<int>("column");
        QTest::newRow("absent in every series")
            << ChartSeries{{"a", gapSeries()}, {"b", gapSeries()}} << 4;
        // Zeros in all columns count as nothing to show, although every column has a value.
        QTest::newRow("every value zero") << ChartSeries{{"a", ChartValues(10, 0.0)}} << 3;
        QTest::newRow("no series") << ChartSeries{} << 3;
    }
    void nothingShownForEmptySelections() {
        QFETCH(ChartSeries, series);
        QFETCH(int, column);
        const ChartData data = chartData(series, hiddenLabels());
        ZelvoStdChart chart(data, column);
        // The whole image must match the one without a selection, so no dot, line or box may be
        // left over.
        QCOMPARE(render(chart, plotSize), render(data, std::nullopt, plotSize));
        QVERIFY(!chart.tooltip());
    }

    void zerosBesideAGapStillShowTheirValue() {
        // Absent is not 0: only an all-zero chart hides the selection.
        const ChartData data =
            chartData({{"a", vals({0, absent, 0, 0, 0, 0, 0, 0, 0, 0})}}, hiddenLabels());
        ZelvoStdChart chart(data, 0);
        const QImage image = render(chart, plotSize);
        QVERIFY(chart.tooltip());
        QCOMPARE(chart.tooltip()->values[0].text(), QString("0"));
        // The dot's centre is on y 200. Two rows higher is still inside it, but clear of the
        // bottom line.
        QCOMPARE(image.pixel(35, 198), blue); // the dot on the bottom line
    }

    void positionsToColumns_data() {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<std::optional<int>>("index");
        QTest::addColumn<bool>("labelTap");
        // In the plot the column is (x - 10) / 50 rounded down: 36 gives 0, 60 belongs to the
        // column on its right, and 509 gives 9.
        QTest::newRow("first column") << QPointF(36, 100) << std::optional<int>(0) << false;
        QTest::newRow("column edge") << QPointF(60, 100) << std::optional<int>(1) << false;
        QTest::newRow("last column") << QPointF(509, 100) << std::optional<int>(9) << false;
        // The outer limits are excluded: x 10, x 510 and y 0 hit nothing.
        QTest::newRow("left margin") << QPointF(10, 100) << std::optional<int>() << false;
        QTest::newRow("right margin") << QPointF(510, 100) << std::optional<int>() << false;
        QTest::newRow("top") << QPointF(100, 0) << std::optional<int>() << false;
        // The band lies below y 200. A hit there returns the column and reports a label tap as
        // well, even for a hidden label, while the margin beside it does neither.
        QTest::newRow("label band") << QPointF(85, 205) << std::optional<int>(1) << true;
        QTest::newRow("label band, margin") << QPointF(5, 205) << std::optional<int>() << false;
    }
    void positionsToColumns() {
        QFETCH(QPointF, position);
        QFETCH(std::optional<int>, index);
        QFETCH(bool, labelTap);
        // Collects the callback's columns, so that a missing or a repeated call shows up as well
        // as a wrong column.
        std::vector<int> taps;
        const ChartData data =
            chartData({{"a", gapSeries()}}, hiddenLabels(), {{"a", blue}}, std::nullopt,
                      [&taps](int column) { taps.push_back(column); });
        ZelvoStdChart chart(data, std::nullopt);
        chart.layout(plotSize);
        // getIndex() itself invokes the tap callback, so it must be called once and before the
        // taps are compared.
        QCOMPARE(chart.getIndex(position), index);
        QCOMPARE(taps, labelTap ? std::vector<int>{*index} : std::vector<int>{});
    }
};

QTEST_MAIN(TestChartLine)
#include "tst_chart_line.moc"

/*
 * Checks the line graph tile as a whole: margins, title, total, pill, comparison and chart, and
 * how they react to new data and a moving clock. The tests build a real widget from JSON text,
 * find its parts by object name and read back texts, colours, geometry and chart data. Widgets
 * read the time from a cell shared through the test context; setClock() writes to it, and widgets
 * already built are expected to follow. Updates are expected to change the existing parts and
 * chart in place, which the tests check by comparing pointers.
 */
#include "app_context_fixture.h"
#include "charts/zelvo_chart.h"
#include "controls/lines_label.h"
#include "style/zelvo_colors.h"
#include "test_data_fixture.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_pill.h"
#include "tiles/parts/trend_arrow.h"

#include "screen_test_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QTest>

namespace {

// Options whose labels follow the test's clock.
LineGraphTileOptions clocked() {
    LineGraphTileOptions options;
    // The same cell that setClock() writes, so a widget built with these options follows later
    // calls. Other options can be set on the returned copy.
    options.clock = testContext().cells().dateTimeInfo();
    return options;
}

void setClock(const char* date, const char* time) {
    Json map = Json::object();
    map["date"] = date;
    map["time"] = time;
    // A failing QVERIFY only leaves this helper. The calling test is marked as failed but runs on
    // with the old clock.
    QVERIFY(testContext().cells().dateTimeInfo()->set(map));
}

QByteArray hourly(double value) {
    QByteArray list = "[";
    for (int i = 0; i < 24; ++i) {
        // 17 digits keep the double exact through the JSON text.
        list += (i ? "," : "") + QByteArray::number(value, 'g', 17);
    }
    return list + "]";
}

// A daily series of one point with count equal days.
QByteArray daily(double value, int count) {
    // The keys are plain numbers counted up from 20240215, so they pass the end of February as
    // 20240230 and so on. They have equal length, so text order and number order agree.
    QByteArray days = "{";
    for (int day = 1; day <= count; ++day) {
        // The values swing between 0.6 and 1.0 of the given one, so the chart has a shape: day 1
        // gives 7 % 11 = 7 and a factor of 0.6 + 0.28 = 0.88. Two series of equal length keep the
        // ratio of their base values.
        days += (day > 1 ? ",\"" : "\"") + QByteArray::number(20240214 + day) +
                "\":" + QByteArray::number(value * (0.6 + 0.4 * ((day * 7) % 11) / 10.0), 'g', 17);
    }
    return "{\"a\":" + days + "}}";
}

const QByteArray carbonDocument = R"({"years":["2020","2021","2022","2023","2024"],
                                      "levelData":{"1":{"name":"A","data":[1,2,3,4,5]}}})";

QString textOf(const QWidget& body, const char* name) {
    const auto* label = body.findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label gives a text no tile shows, so the comparison fails with a readable message
    // instead of a crash on null.
    return label ? label->text() : QStringLiteral("<missing>");
}

bool visible(const QWidget& body, const char* name) {
    const auto* widget = body.findChild<QWidget*>(QString::fromLatin1(name));
    // isVisibleTo() tells whether the part would show if the body did, so this also works for
    // bodies that are never shown. A part that doesn't exist counts as hidden.
    return widget && widget->isVisibleTo(&body);
}

// Everything below the body except the chart and what it owns.
QList<QWidget*> partsOf(const LineGraphTileWidget& body) {
    // Tests compare two such lists by pointer and order, so they differ as soon as a part is
    // created, deleted or moved. The chart's own children are left out and may change freely.
    QList<QWidget*> parts = body.findChildren<QWidget*>();
    parts.removeIf([&body](QWidget* widget) {
        return widget == body.chart() || body.chart()->isAncestorOf(widget);
    });
    return parts;
}

} // namespace

class TestLineGraphTileWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void paddingGrowsWithTheScreen_data();
    void paddingGrowsWithTheScreen();
    void showsTitleSummaryAndChart_data();
    void showsTitleSummaryAndChart();
    void labelsPerPeriod_data();
    void labelsPerPeriod();
    void clockTicksKeepWidgetsAndChart();
    void newDataKeepsWidgets();
    void longSummaryWrapsOnlyOnSmallTiles_data();
    void longSummaryWrapsOnlyOnSmallTiles();
    void textsFitOneByOneTiles_data();
    void textsFitOneByOneTiles();
};

void TestLineGraphTileWidget::initTestCase() {
    // Runs once, before the first init().
    initScreenTests();
}

void TestLineGraphTileWidget::init() {
    // Runs before every test and every data row. Several tests move the shared clock, and without
    // this reset their labels would depend on what ran before.
    setClock("2024-03-15", "14:37:12");
}

void TestLineGraphTileWidget::paddingGrowsWithTheScreen_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // The expected margins fit 8 and 2 plus 6 for each whole 300 pixels of screen width above 900.
    // 1920 has three such steps, giving 8 + 18 = 26 and 2 + 18 = 20; 1000 has none yet.
    QTest::newRow("1920") << 1920 << 26 << 20;
    QTest::newRow("1000") << 1000 << 8 << 2;
    QTest::newRow("1200 is one step") << 1200 << 14 << 8;
    // Rounding down would give one step below zero here, hence 2 and -4; the margins stay at the
    // base values instead.
    QTest::newRow("below 900 never shrinks") << 800 << 8 << 2;
}

void TestLineGraphTileWidget::paddingGrowsWithTheScreen() {
    QFETCH(int, width);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    LineGraphTileWidget body(QStringLiteral("energy"), parsed(R"({"a":[1]})"),
                             QStringLiteral("7_days"), QSize(width, 1080), clocked());
    QCOMPARE(body.layout()->contentsMargins(),
             QMargins(horizontal, vertical, horizontal, vertical));
}

void TestLineGraphTileWidget::showsTitleSummaryAndChart_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("lastData");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("prevDataExist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("pill");       // empty: no pill
    QTest::addColumn<QString>("comparison"); // empty: hidden
    QTest::addColumn<QRgb>("trendColour");
    QTest::addColumn<QRgb>("lineColour");
    QTest::addColumn<int>("columns");

    // One value on a seven day axis: the line still has seven columns. 150 against 200 is a
    // decrease of 25 per cent, which is green with the arrow pointing down.
    QTest::newRow("energy, less than before")
        << QStringLiteral("energy") << QByteArray(R"({"a":[150]})") << QByteArray(R"({"a":[200]})")
        << QStringLiteral("7_days") << true << QStringLiteral("Energy Consumption")
        << QStringLiteral("150.00") << QStringLiteral(" kWh") << QStringLiteral("7 Days")
        << QStringLiteral("25.00%") << ZelvoColors::Std::green << ZelvoColors::green << 7;
    // 24 * 51440.329 = 1234567.896, which tests grouping and rounding at once. The trend colour is
    // not checked in rows without a comparison.
    QTest::newRow("energy, 24 hours, total grouped")
        << QStringLiteral("energy") << "{\"a\":" + hourly(51440.329) + "}" << QByteArray()
        << QStringLiteral("24_hours") << true << QStringLiteral("Energy Consumption")
        << QStringLiteral("1,234,567.90") << QStringLiteral(" kWh") << QStringLiteral("24 Hours")
        << QString() << ZelvoColors::Std::red << ZelvoColors::green << 24;
    QTest::newRow("water, more than before")
        << QStringLiteral("water") << QByteArray(R"({"a":{"1":112.5}})")
        << QByteArray(R"({"a":{"1":100}})") << QStringLiteral("30_days") << true
        << QStringLiteral("Water Consumption") << QStringLiteral("112.50")
        << QStringLiteral(" Litres") << QStringLiteral("30 Days") << QStringLiteral("12.5%")
        << ZelvoColors::Std::red << ZelvoColors::Std::blue << 30;
    // The documents alone would give 25.00%; the false flag is what hides it.
    QTest::newRow("history too short hides the comparison")
        << QStringLiteral("water") << QByteArray(R"({"a":{"1":150}})")
        << QByteArray(R"({"a":{"1":200}})") << QStringLiteral("12_months") << false
        << QStringLiteral("Water Consumption") << QStringLiteral("150.00")
        << QStringLiteral(" Litres") << QStringLiteral("12 Months") << QString()
        << ZelvoColors::Std::green << ZelvoColors::Std::blue << 12;
    // The null period leaves out the pill, and the five columns come from the years. The total is
    // the year before the last, 4, against 3.
    QTest::newRow("carbon footprint, no pill")
        << QStringLiteral("carbonFp") << carbonDocument << QByteArray() << QString() << true
        << QStringLiteral("Total Emissions") << QStringLiteral("4.00") << QStringLiteral(" Tons")
        << QString() << QStringLiteral("33.33%") << ZelvoColors::Std::red << ZelvoColors::green
        << 5;
}

void TestLineGraphTileWidget::showsTitleSummaryAndChart() {
    QFETCH(QString, category);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, lastData);
    QFETCH(QString, period);
    QFETCH(bool, prevDataExist);
    QFETCH(QString, title);
    QFETCH(QString, total);
    QFETCH(QString, unit);
    QFETCH(QString, pill);
    QFETCH(QString, comparison);
    QFETCH(QRgb, trendColour);
    QFETCH(QRgb, lineColour);
    QFETCH(int, columns);

    LineGraphTileOptions options;

    options.clock = testContext().cells().dateTimeInfo();
    if (!lastData.isEmpty()) {
        options.lastData = parsed(lastData);
    }
    options.prevDataExist = prevDataExist;
    LineGraphTileWidget body(category, parsed(data), period, QSize(1920, 1080), options);

    QCOMPARE(body.findChild<LinesLabel*>(QStringLiteral("title"))->text(), title);
    QCOMPARE(textOf(body, "total"), total);
    QCOMPARE(textOf(body, "unit"), unit);
    // Checked apart from the text, because a hidden pill may still exist as a widget. The
    // comparison below is treated the same way.
    QCOMPARE(visible(body, "period"), !pill.isEmpty());
    if (!pill.isEmpty()) {
        QCOMPARE(body.findChild<TilePill*>(QStringLiteral("period"))->text(), pill);
    }
    QCOMPARE(visible(body, "comparison"), !comparison.isEmpty());
    if (!comparison.isEmpty()) {
        QCOMPARE(textOf(body, "comparisonText"), comparison);
        const auto* arrow = body.findChild<TrendArrow*>();
        QCOMPARE(arrow->colour().rgba(), trendColour);
        // Colour and direction must agree: green points down, red points up.
        QCOMPARE(arrow->pointsDown(), trendColour == ZelvoColors::Std::green);
        const auto* text = body.findChild<QLabel*>(QStringLiteral("comparisonText"));
        QCOMPARE(text->palette().color(QPalette::WindowText).rgba(), trendColour);
    }

    const ChartData& chart = body.chart()->data();
    QCOMPARE(chart.labels.size(), size_t(columns));
    QCOMPARE(chart.colorOf(QStringLiteral("id1"), 0), lineColour);
    QCOMPARE(chart.selectedKey, std::nullopt);
    const ChartValues* line = chart.series.find(QStringLiteral("id1"));
    QVERIFY(line);
    // The line has one entry per label, however few values the data holds, so columns and labels
    // stay aligned.
    QCOMPARE(line->size(), size_t(columns));
    QCOMPARE(line->front(), std::optional<double>(body.values().current.front()));

    // A new clock value leaves the carbon footprint's years alone.
    setClock("2024-03-16", "09:00:00");
    QCOMPARE(body.chart()->data().labels.size(), size_t(columns));
}

void TestLineGraphTileWidget::labelsPerPeriod_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("count");
    QTest::newRow("24 hours") << QStringLiteral("24_hours") << 24;
    QTest::newRow("7 days") << QStringLiteral("7_days") << 7;
    QTest::newRow("30 days") << QStringLiteral("30_days") << 30;
    QTest::newRow("12 months") << QStringLiteral("12_months") << 12;
}

void TestLineGraphTileWidget::labelsPerPeriod() {
    QFETCH(QString, period);
    QFETCH(int, count);
    // A monthly series holds 13 keys; the current month counts in the total
    // but is not charted.
    QByteArray months = "{";
    // The same 13 keys serve every period: 24 hours and 30 days have more columns than values, 7
    // days and 12 months fewer.
    for (int i = 1; i <= 13; ++i) {
        months += (i > 1 ? ",\"" : "\"") + QByteArray::number(202302 + i) + "\":1";
    }
    LineGraphTileWidget body(QStringLiteral("energy"), parsed("{\"a\":" + months + "}}"), period,
                             QSize(1920, 1080), clocked());
    QCOMPARE(body.labels().size(), size_t(count));
    for (const std::optional<ChartLabel>& label : body.labels()) {
        QVERIFY(label && label->shown);
    }
    // The total counts the 13 values of 1 whatever the axis shows, so the line must be fitted to
    // the labels after summing, not before.
    QCOMPARE(body.values().total, 13.0);
    QCOMPARE(body.chart()->data().series.find(QStringLiteral("id1"))->size(), size_t(count));
}

void TestLineGraphTileWidget::clockTicksKeepWidgetsAndChart() {
    LineGraphTileWidget body(QStringLiteral("energy"), parsed("{\"a\":" + hourly(1) + "}"),
                             QStringLiteral("24_hours"), QSize(1920, 1080), clocked());
    const QList<QWidget*> parts = partsOf(body);
    const ZelvoChart* chart = body.chart();
    // A copy, so it still holds the old labels after the clock has moved.
    const ChartLabels before = body.labels();
    body.chart()->selection()->set(5);

    // Still within hour 14, so the labels must be equal to the old ones.
    setClock("2024-03-15", "14:59:59");
    QCOMPARE(body.chart(), chart);
    QCOMPARE(body.labels(), before);

    // The next hour moves the 24 columns on by one, in the same chart.
    setClock("2024-03-15", "15:00:00");
    QCOMPARE(body.labels().size(), size_t(24));
    // The axis began at 14:00 of the day before and now begins at 15:00, the second of the old
    // labels.
    QCOMPARE(body.labels().front(), before.at(1));
    QCOMPARE(body.chart(), chart);
    QCOMPARE(body.chart()->data().labels, body.labels());
    // The selection keeps its value 5 although the label in that column is a later one now.
    QCOMPARE(body.chart()->selection()->value(), 5);
    QCOMPARE(partsOf(body), parts);
}

void TestLineGraphTileWidget::newDataKeepsWidgets() {
    LineGraphTileOptions options = clocked();
    options.lastData = parsed(R"({"a":{"1":200}})");
    LineGraphTileWidget body(QStringLiteral("water"), parsed(R"({"a":{"1":150}})"),
                             QStringLiteral("7_days"), QSize(1920, 1080), options);
    const QList<QWidget*> parts = partsOf(body);
    const ZelvoChart* chart = body.chart();

    // The same values in a new document: nothing to redraw.
    body.setData(parsed(R"({"a":{"1":150}})"), parsed(R"({"a":{"1":200}})"), true);
    QCOMPARE(body.chart(), chart);
    QCOMPARE(textOf(body, "comparisonText"), QStringLiteral("25.00%"));

    // 250 + 50 = 300 against 200 is a rise of half, shown as 50% with the arrow up. The largest
    // single value, 250, sets the top of the chart.
    body.setData(parsed(R"({"a":{"1":250,"2":50}})"), parsed(R"({"a":{"1":200}})"), true);
    QCOMPARE(partsOf(body), parts);
    QCOMPARE(textOf(body, "total"), QStringLiteral("300.00"));
    QCOMPARE(textOf(body, "comparisonText"), QStringLiteral("50%"));
    QCOMPARE(body.findChild<TrendArrow*>()->pointsDown(), false);
    QCOMPARE(body.chart(), chart);
    const ChartValues* line = body.chart()->data().series.find(QStringLiteral("id1"));
    QCOMPARE(line->size(), size_t(7));
    QCOMPARE(line->at(0), std::optional<double>(250));
    QCOMPARE(line->at(1), std::optional<double>(50));
    QCOMPARE(body.chart()->data().yMax, 250.0);

    // Two separate reasons to hide the comparison follow: the flag says the history is too short,
    // then the flag is set but there is no previous document. Neither may remove a widget.
    body.setData(parsed(R"({"a":{"1":250,"2":50}})"), parsed(R"({"a":{"1":200}})"), false);
    QVERIFY(!visible(body, "comparison"));
    body.setData(parsed(R"({"a":{"1":250,"2":50}})"), std::nullopt, true);
    QVERIFY(!visible(body, "comparison"));
    QCOMPARE(partsOf(body), parts);
}

void TestLineGraphTileWidget::longSummaryWrapsOnlyOnSmallTiles_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("isSmallTile");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QByteArray>("last");
    const QByteArray before = R"({"a":[200]})";
    // 16 characters in shortest form: too long to share the line.
    const QByteArray longTotal = R"({"a":[1234567890123.25]})";
    QTest::newRow("small tile, long total") << longTotal << true << true << before;
    // The same long text as in the row above, so only the tile size can make the difference.
    QTest::newRow("large tile keeps one line") << longTotal << false << false << before;
    QTest::newRow("small tile, short total")
        << QByteArray(R"({"a":[150]})") << true << false << before;
    // 14 characters: too long only beside a comparison as long.
    const QByteArray fourteen = R"({"a":[12345678901.25]})";
    // Against 200 this is a rise of some 6172839350 per cent, so the comparison is about as long
    // as the total and the two no longer share a line.
    QTest::newRow("small tile, both texts long") << fourteen << true << true << before;
    // The same total against 12345678900 differs by 1.25, far too little to show, so the
    // comparison is a short 0.00% and fits beside it.
    QTest::newRow("small tile, long total, short comparison")
        << fourteen << true << false << QByteArray(R"({"a":[12345678900]})");
}

void TestLineGraphTileWidget::longSummaryWrapsOnlyOnSmallTiles() {
    QFETCH(QByteArray, data);
    QFETCH(bool, isSmallTile);
    QFETCH(bool, wraps);
    QFETCH(QByteArray, last);
    // The window is 400 by 300, but the tile is told the screen is 1920 by 1080, so its margins
    // are those of the large screen.
    TestScreen screen(QSize(400, 300));
    LineGraphTileOptions options = clocked();
    options.lastData = parsed(last);
    options.isSmallTile = isSmallTile;
    auto* body =
        new LineGraphTileWidget(QStringLiteral("energy"), parsed(data), QStringLiteral("7_days"),
                                QSize(1920, 1080), options, &screen);
    body->setGeometry(0, 0, 400, 300);
    body->show();
    // Lets pending layout requests run; without it the geometry read below could be out of date.
    QCoreApplication::processEvents();
    QCOMPARE(body->comparisonWraps(), wraps);
    const auto* total = body->findChild<QLabel*>(QStringLiteral("total"));
    const auto* comparison = body->findChild<QWidget*>(QStringLiteral("comparison"));
    // Checks the real positions as well as the flag. QRect::bottom() is top + height - 1: a total
    // at 50 with height 20 ends at 69, and a comparison right below it starts at 70.
    QCOMPARE(comparison->geometry().top() >= total->geometry().bottom(), wraps);
}

void TestLineGraphTileWidget::textsFitOneByOneTiles_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QByteArray>("data");
    // Over 30 days the factors in daily() add up to 24.12, so the total is 992,592.58, a realistic
    // width for the summary. Against the previous series in the test the change is 10000 /
    // 51152.263, or 19.55 per cent.
    const QByteArray energy = daily(41152.263, 30);
    // The tile widths lie a little under a third of the screen: 620 of 640 and 330 of 341.
    QTest::newRow("1920x1080 energy")
        << QSize(1920, 1080) << QSize(620, 400) << QStringLiteral("energy") << energy;
    QTest::newRow("1024x720 energy")
        << QSize(1024, 720) << QSize(330, 260) << QStringLiteral("energy") << energy;
    QTest::newRow("1920x1080 carbon")
        << QSize(1920, 1080) << QSize(620, 400) << QStringLiteral("carbonFp") << carbonDocument;
    QTest::newRow("1024x720 water")
        << QSize(1024, 720) << QSize(330, 260) << QStringLiteral("water") << energy;
    QTest::newRow("1024x720 long total wraps")
        << QSize(1024, 720) << QSize(330, 260) << QStringLiteral("energy")
        << QByteArray(R"({"a":{"1":1234567890123.25}})");
}

void TestLineGraphTileWidget::textsFitOneByOneTiles() {
    QFETCH(QSize, screen);
    QFETCH(QSize, tile);
    QFETCH(QString, category);
    QFETCH(QByteArray, data);
    TestScreen window(tile);
    LineGraphTileOptions options = clocked();
    options.lastData = parsed(daily(51152.263, 30));
    options.isSmallTile = true;
    // A carbon footprint has no period, so it gets a null string and no pill.
    const QString period =
        category == QLatin1StringView("carbonFp") ? QString() : QStringLiteral("30_days");
    auto* body = new LineGraphTileWidget(category, parsed(data), period, screen, options, &window);
    body->setGeometry(QRect(QPoint(), tile));
    body->show();
    QCoreApplication::processEvents();

    for (const QLabel* label : body->findChildren<QLabel*>()) {
        // Hidden labels take no part in the layout, so their geometry says nothing.
        if (!label->isVisibleTo(body)) {
            continue;
        }
        // A label's position is relative to its parent, which may be a nested widget, so it is
        // mapped to the body first.
        const QRect inside(label->mapTo(body, QPoint()), label->size());
        // A label narrower than its size hint would cut off its text. The second check catches a
        // label of full width that reaches into the margins or beyond the tile.
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(body->contentsRect().contains(inside), qPrintable(label->objectName()));
    }
    // The texts must not crowd out the chart: it needs more than 200 of 400 pixels, or 130 of 260.
    QVERIFY(body->chart()->height() > tile.height() / 2);

    // Set ZELVO_TILE_SNAPSHOTS to a folder to look at the tiles.
    const QString folder = qEnvironmentVariable("ZELVO_TILE_SNAPSHOTS");
    if (!folder.isEmpty()) {
        // The data row names the file, with spaces replaced, such as 1920x1080_energy.png. The
        // folder must already exist, since a failed save fails the test.
        QVERIFY(body->grab().save(
            QDir(folder).filePath(QString::fromLatin1(QTest::currentDataTag())
                                      .replace(QLatin1Char(' '), QLatin1Char('_')) +
                                  QStringLiteral(".png"))));
    }
}

// Widgets need a QApplication, which this macro sets up before running the tests.
QTEST_MAIN(TestLineGraphTileWidget)
#include "tst_line_graph_tile_widget.moc"

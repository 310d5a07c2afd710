/*
 * Builds a grid of captioned chart tiles from made-up figures. create() passes its time to the
 * three time-based charts, which derive their label ranges from it, while the two donuts hold
 * fixed values. Each builder returns a new widget without a parent; SampleTile puts it under a
 * caption, and the layouts then take ownership. In a chart, string keys such as "id1" tie a series
 * or slice to its colour, so the same key has to stand in both maps.
 */
#include "chart_samples.h"

#include "charts/zelvo_chart.h"
#include "charts/zelvo_chart_legend.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

using namespace std::chrono_literals;

// A tile's face under a chart, so that the chart's light wash shows.
class SampleTile : public QWidget {
public:
    // The caption keeps its natural height and the content, with stretch 1, takes what is left of
    // the fixed height. Both widgets become children of the tile through the layout.
    SampleTile(const QString& caption, QWidget* content, int height) {
        setFixedHeight(height);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        auto* title = new QLabel(caption);
        title->setFont(ZelvoStyle::font(ZelvoStyle::message));
        column->addWidget(title);
        column->addWidget(content, 1);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen the rounded face has no outline, only the fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ZelvoColors::background));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// Drops minutes and seconds, so 14:35 becomes 14:00. The argument is a copy, and the caller's time
// stays as it was.
QDateTime wholeHour(QDateTime time) {
    time.setTime(QTime(time.time().hour(), 0));
    return time;
}

// Wraps plain numbers as chart values, none of them empty. A gap has to be made afterwards with
// reset(), as dailyWaterWithGap() does.
ChartValues values(std::initializer_list<double> list) {
    ChartValues result;
    for (double value : list) {
        result.emplace_back(value);
    }
    return result;
}

// The map is shared and not copied per widget, which lets carbonDonut() give its chart and its
// legend the same palette.
SharedColors colours(ColorMap map) {
    return std::make_shared<ColorMap>(std::move(map));
}

ZelvoChart* hourlyEnergy(const QDateTime& now) {
    // An office building's day, by hour of the clock.
    static constexpr std::array<double, 24> byHour{12, 11, 10.5, 10, 10, 11, 15, 24,
                                                   38, 45, 48,   50, 47, 49, 51, 48,
                                                   44, 36, 28,   22, 18, 15, 13, 12};
    const QDateTime end = wholeHour(now);
    // The range ends at the last whole hour, so with 14:35 it runs from 14:00 yesterday to 14:00
    // today.
    const QDateTime start = end.addSecs(-24 * 3600);
    ChartValues hourly;
    for (int slot = 0; slot < 24; ++slot) {
        // Turns the table, which starts at midnight, so that it starts at the range's first hour.
        // With a start at 14:00, slot 0 reads index 14 (51) and slot 10 wraps to index 0 (12).
        hourly.emplace_back(byHour[static_cast<size_t>((start.time().hour() + slot) % 24)]);
    }
    return new ZelvoChart([](int) {}, colours({{QStringLiteral("id1"), ZelvoColors::green}}),
                          {{QStringLiteral("id1"), hourly}}, std::nullopt,
                          ZelvoChart::createTimeLabel(start, end, 1h));
}

ZelvoChart* dailyWaterWithGap(const QDateTime& now) {
    ChartValues daily;
    for (int day = 0; day < 30; ++day) {
        // A slow wave between 560 and 1080, less 300 on each seventh day from day 5. Day 5 gives
        // about 820 + 236 - 300 = 756.
        daily.emplace_back(820 + 260 * std::sin(day / 2.5) + (day % 7 == 5 ? -300 : 0));
    }
    // Empties days 12, 13 and 14. The dip on day 12 goes with them, which leaves those on days 5,
    // 19 and 26.
    for (int day = 12; day < 15; ++day) {
        daily[day].reset(); // no readings: the fill drops to the bottom line
    }
    auto* chart =
        new ZelvoChart([](int) {}, colours({{QStringLiteral("id1"), ZelvoColors::Std::blue}}),
                       {{QStringLiteral("id1"), daily}}, std::nullopt,
                       ZelvoChart::createDayLabel(now.addSecs(-30 * 24 * 3600), now));
    // The selection counts from zero, so 20 is the day that the tile's caption calls day 21.
    chart->selection()->set(20);
    return chart;
}

ZelvoChart* monthlyEnergy(const QDateTime& now) {
    const QDate today = now.date();
    // The labels start in the same month a year ago and end on the last day of the previous month.
    // For 15 March 2024 they run from 15 March 2023 to 29 February 2024, which touches twelve
    // months.
    const QDateTime from(QDate(today.year() - 1, today.month(), today.day()), now.time());
    const QDateTime to(QDate(today.year(), today.month(), 1).addDays(-1), now.time());
    // Thirteen values: the current month's is cut off by the twelve labels.
    return new ZelvoChart(
        [](int) {}, colours({{QStringLiteral("id1"), ZelvoColors::green}}),
        {{QStringLiteral("id1"), values({9800, 9100, 8700, 10200, 12400, 14900, 16100, 15800, 13200,
                                         11000, 9900, 10400, 3100})}},
        std::nullopt, ZelvoChart::createMonthLabel(from, to));
}

// The share is given beside its whole: 37.5 against a "total" of 100. The "total" key needs a
// colour of its own, here the pale one of the input areas.
ZelvoChart* waterDonut() {
    ZelvoChart::DonutOptions options;
    options.centerCaption = word(QStringLiteral("good"));
    options.captionPill = true;
    options.captionColor = ZelvoColors::ratingGood;
    options.hidePercentages = true;
    options.ofTotal = true;
    options.showCenterValue = true;
    return ZelvoChart::donut(colours({{QStringLiteral("id1"), ZelvoColors::active},
                                      {QStringLiteral("total"), ZelvoColors::inputArea}}),
                             {{QStringLiteral("id1"), 37.5}, {QStringLiteral("total"), 100}},
                             options);
}

QWidget* carbonDonut() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const SharedColors palette = colours({{QStringLiteral("id1"), ZelvoColors::piColor1},
                                          {QStringLiteral("id2"), ZelvoColors::piColor2},
                                          {QStringLiteral("id3"), ZelvoColors::piColor3},
                                          {QStringLiteral("id4"), ZelvoColors::piColor4}});
    // One cell serves both the chart and the legend, so the highlighted slice and the highlighted
    // row are the same key. Two separate cells could drift apart.
    const auto highlighted = StateCell<std::optional<QString>>::of(QStringLiteral("id2"));
    ZelvoChart::DonutOptions options;
    options.captionColor = ZelvoColors::ratingModerate;
    // The 100.0 keeps the division in floating point: 11.8 * 3.5 = 41.3. With a whole 100 it would
    // be 11 * 3.5 = 38.5.
    options.ringWidth = 1180 / 100.0 * 3.5;
    // The four values add up to 800, so the highlighted "id2" with 236 is 29.5 percent of the
    // ring.
    auto* chart = ZelvoChart::donut(palette,
                                    {{QStringLiteral("id1"), 412},
                                     {QStringLiteral("id2"), 236},
                                     {QStringLiteral("id3"), 98},
                                     {QStringLiteral("id4"), 54}},
                                    options);
    chart->followSelectedKey(highlighted);
    auto* legend = new ZelvoChartLegend({{QStringLiteral("id1"), QStringLiteral("Electricity")},
                                         {QStringLiteral("id2"), QStringLiteral("Natural gas")},
                                         {QStringLiteral("id3"), QStringLiteral("Refrigerants")},
                                         {QStringLiteral("id4"), QStringLiteral("Commuting")}},
                                        palette, 10, highlighted, true, 13);
    // The chart has the only stretch in the row and takes the width that the legend and the gap
    // leave.
    row->addWidget(chart, 1);
    row->addSpacing(10);
    row->addWidget(legend);
    return box;
}

} // namespace

namespace ChartSamples {

// With a null parent the caller owns the returned widget; the tiles belong to it in either case. A
// `now` fixed by the caller gives the same labels on each run.
QWidget* create(const QDateTime& now, QWidget* parent) {
    auto* samples = new QWidget(parent);
    auto* grid = new QGridLayout(samples);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    // The hourly chart spans both columns of row 0; the other four tiles fill rows 1 and 2 in
    // pairs.
    grid->addWidget(new SampleTile(QStringLiteral("Energy, 24 hours"), hourlyEnergy(now), 240), 0,
                    0, 1, 2);
    grid->addWidget(new SampleTile(QStringLiteral("Water, 30 days, three days missing, day 21 "
                                                  "selected"),
                                   dailyWaterWithGap(now), 240),
                    1, 0);
    grid->addWidget(new SampleTile(QStringLiteral("Energy, 12 months"), monthlyEnergy(now), 240), 1,
                    1);
    grid->addWidget(new SampleTile(QStringLiteral("Water recycling rate"), waterDonut(), 260), 2,
                    0);
    grid->addWidget(new SampleTile(QStringLiteral("Carbon footprint, one level highlighted"),
                                   carbonDonut(), 260),
                    2, 1);
    return samples;
}

} // namespace ChartSamples

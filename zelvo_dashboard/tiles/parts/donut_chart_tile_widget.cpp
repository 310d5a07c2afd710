/*
 * Builds a donut in one of two forms: category "water" shows a single rate out of 100, any other
 * category a slice for each emission level. The constructor and setData take the same path:
 * computeSlices fills the slices, colours, names and pill word, then showChart replaces the chart
 * and legend using those members, so the order matters. The highlight selection is created once
 * and handed to each new chart and legend, which ties the two together and lets it outlast their
 * replacement.
 */
#include "tiles/parts/donut_chart_tile_widget.h"

#include "charts/zelvo_chart.h"
#include "charts/zelvo_chart_legend.h"
#include "state/shown_limits.h"
#include "style/decorated_box.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/carbon/carbon_document.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_parts.h"
#include "tiles/parts/tile_pill.h"

#include <QBoxLayout>
#include <QLabel>

#include <array>
#include <cmath>

namespace {

// The size is tied to levelColours: raising that constant without adding colours here would leave
// entries of 0, which are fully transparent.
constexpr std::array<QRgb, DonutChartTileWidget::levelColours> levelPalette{
    ZelvoColors::piColor1, ZelvoColors::piColor2, ZelvoColors::piColor3,
    ZelvoColors::piColor4, ZelvoColors::piColor5, ZelvoColors::piColor6};

// The second-to-last entry of a list: the last complete year.
const Json* lastCompleteYear(const Json* list) {
    // Points into the list, so the result is valid only as long as the list is. Of three entries
    // it picks the second; with fewer than two there is no complete year and the result is null.
    return list && list->is_array() && list->size() >= 2 ? &(*list)[list->size() - 2] : nullptr;
}

int fontSize(int screenWidth, qreal fraction) {
    // The floor of 1 matters for very small screens: at width 50 and fraction 1/110 the rounding
    // alone would give 0, which is no valid font size.
    return std::max(1, qRound(screenWidth * fraction));
}

} // namespace

// Category and screen size are fixed here; setData changes only data and options. A width below
// 1300 selects the narrow sizes, 1300 itself does not.
DonutChartTileWidget::DonutChartTileWidget(QString category, Json data, QSize screenSize,
                                           Options options, QWidget* parent)
    : QWidget(parent), category_(std::move(category)), data_(std::move(data)),
      screenSize_(screenSize), options_(std::move(options)), narrow_(screenSize.width() < 1300),
      highlighted_(KeySelection::of(std::optional<QString>())) {
    const int width = screenSize_.width();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(LineGraphTileWidget::padding(width));
    root->setSpacing(0);

    // Has to come before the title line, which shows duration_, and before showChart, which draws
    // the slices.
    computeSlices();
    const TileParts::TitleLine title = TileParts::titleLine(
        ZelvoIcons::path(isWater() ? QStringLiteral("water_recycle.svg")
                                   : QStringLiteral("building.svg")),
        word(isWater() ? QStringLiteral("water_recycle_rate") : QStringLiteral("emission_level")),
        word(duration_), width, this);
    pill_ = title.pill;
    root->addLayout(title.layout);

    const bool legendBeside = !isWater() && !options_.vertical;
    chartLine_ = new QBoxLayout(legendBeside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    chartLine_->setContentsMargins(0, 0, 0, 0);
    chartLine_->setSpacing(0);
    root->addLayout(chartLine_, 1);
    showChart();

    // Only this branch creates amount_; it stays null for the other form, and showAmount relies on
    // that.
    if (isWater()) {
        DecoratedBox* box = TileParts::roundedBox(this);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(0);
        QLabel* caption = TileParts::text(
            ZelvoStyle::font({fontSize(width, 1.0 / 110), QFont::Medium}), ZelvoColors::hint, box);
        caption->setText(word(QStringLiteral("recycle_amount")) + QStringLiteral(" : "));
        line->addWidget(caption, 0, Qt::AlignBaseline);
        amount_ = TileParts::text(ZelvoStyle::font({fontSize(width, 1.0 / 90), QFont::Normal}),
                                  ZelvoColors::Std::black, box);
        amount_->setObjectName(QStringLiteral("amount"));
        line->addWidget(amount_, 0, Qt::AlignBaseline);
        line->addStretch(1);
        root->addWidget(box);
        showAmount();
    }
}

void DonutChartTileWidget::setData(Json data, Options options) {
    // Equal input keeps the present chart and legend, which would otherwise be deleted and made
    // again.
    if (data == data_ && options == options_) {
        return;
    }
    data_ = std::move(data);
    options_ = std::move(options);
    computeSlices();
    pill_->setText(word(duration_));
    // There is no word to show when, for instance, a carbon document has fewer than two years.
    pill_->setVisible(!duration_.isEmpty());
    showChart();
    showAmount();
}

// Any rating other than the two exact lower-case words, an empty one included, gets the moderate
// colour.
QColor DonutChartTileWidget::ratingColour(const QString& rating) {
    if (rating == QLatin1StringView("excellent")) {
        return QColor::fromRgba(ZelvoColors::ratingExcellent);
    }
    if (rating == QLatin1StringView("good")) {
        return QColor::fromRgba(ZelvoColors::ratingGood);
    }
    return QColor::fromRgba(ZelvoColors::ratingModerate);
}

bool DonutChartTileWidget::isWater() const {
    return category_ == QLatin1StringView("water");
}

void DonutChartTileWidget::computeSlices() {
    pieData_ = {};
    duration_.clear();
    legendNames_ = {};
    // A new map instead of clearing the old one, so that a chart or legend still sharing the old
    // map does not lose its colours before showChart replaces it.
    colours_ = std::make_shared<ColorMap>();
    if (isWater()) {
        duration_ = options_.durationType;
        // The rate is already a percentage, so the total is a constant 100. showChart sets ofTotal
        // to match this pair of entries.
        pieData_.insert(QStringLiteral("id1"), options_.thresholdValue);
        pieData_.insert(QStringLiteral("total"), 100);
        colours_->insert(QStringLiteral("id1"), ZelvoColors::active);
        colours_->insert(QStringLiteral("total"), ZelvoColors::inputArea);
        return;
    }
    const QStringList years = CarbonDocument::years(data_);
    // For 2021, 2022 and 2023 this is 2022, the same place from the end that lastCompleteYear
    // takes from each level's values.
    duration_ = years.size() >= 2 ? years.at(years.size() - 2) : QString();
    // Levels past the palette are left out: a document the settings page
    // writes has no more than it has colours.
    int n = 0;
    for (const Json* level : CarbonDocument::levels(data_)) {
        if (n == levelColours) {
            break;
        }
        // Counting starts at 1, so id1 takes palette entry 0. The same id keys the slice, its name
        // and its colour and must agree in all three maps.
        ++n;
        const QString id = QStringLiteral("id") + QString::number(n);
        // Kept in a local because the pointer on the next line leads into it.
        const Json values = CarbonDocument::values(*level);
        const Json* value = lastCompleteYear(&values);
        // A level without a number for that year still gets a slice of 0, so it keeps its legend
        // entry and colour.
        pieData_.insert(id, value && value->is_number() ? value->get<double>() : 0.0);
        legendNames_.insert(id,
                            ShownLimits::cut(JsonValue::text(*level, "name").value_or(QString()),
                                             ShownLimits::name));
        colours_->insert(id, levelPalette.at(static_cast<size_t>(n - 1)));
    }
}

void DonutChartTileWidget::showChart() {
    // The spacings of the last chart go with it.
    while (QLayoutItem* item = chartLine_->takeAt(0)) {
        // Deleting a layout item does not delete the widget it manages, so the chart and legend
        // are deleted separately below.
        delete item;
    }
    delete chart_;
    delete legend_;
    // The water branch returns without making a legend; a stale pointer here would be deleted
    // again on the next call.
    legend_ = nullptr;
    const int width = screenSize_.width();
    ZelvoChart::DonutOptions options;
    const bool water = isWater();
    options.centerCaption = water ? word(options_.threshold) : QString();
    options.captionPill = water;
    options.captionColor = ratingColour(options_.threshold).rgba();
    options.hidePercentages = water;
    options.fontSize = narrow_ ? 11 : 14;
    // For an emission donut a width of 1200 gives a ring of 12 * 4 = 48, and 1920 gives 19.2 * 3.5
    // = 67.2.
    options.ringWidth = water ? 15 : width / 100.0 * (narrow_ ? 4 : 3.5);
    options.ofTotal = water;
    // A rate that is NaN or infinite has no sensible figure to print in the centre.
    options.showCenterValue = water && std::isfinite(options_.thresholdValue);
    chart_ = ZelvoChart::donut(colours_, pieData_, options, this);
    chart_->followSelectedKey(highlighted_);
    if (water) {
        chartLine_->addWidget(chart_, 1);
        return;
    }
    // The narrow size grows with the screen, 10 at width 1000, and comes up to the fixed 13 as the
    // width nears 1300.
    const qreal legendSize = narrow_ ? width / 100.0 : 13;
    const int space = narrow_ ? 5 : 10;
    if (options_.vertical) {
        chartLine_->addWidget(chart_, 1);
        legend_ = new ZelvoChartLegend(legendNames_, colours_, 10, highlighted_, false, legendSize,
                                       2, this);
    } else {
        chartLine_->addSpacing(space);
        chartLine_->addWidget(chart_, 1);
        chartLine_->addSpacing(space);
        legend_ = new ZelvoChartLegend(legendNames_, colours_, 10, highlighted_, true, legendSize,
                                       std::nullopt, this);
    }
    chartLine_->addWidget(legend_, 0, Qt::AlignVCenter);
}

void DonutChartTileWidget::showAmount() {
    if (amount_) {
        amount_->setText(QString::number(options_.totalRecycleWater, 'f', 2) +
                         QStringLiteral(" Litres"));
    }
}

/*
 * Builds a tile body from top to bottom as a title line, a summary row and a chart, and keeps all
 * three in step with the data, the clock and the width. New data goes through recompute, which
 * reduces the document into values_, labels_ and wrapAllowed_; showSummary and showChart only read
 * those, so recompute has to run before them. A clock change goes through refreshLabels and can
 * touch only the chart, while a resize only decides again where the comparison stands.
 */
#include "tiles/parts/line_graph_tile_widget.h"

#include "charts/zelvo_chart.h"
#include "controls/lines_label.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"
#include "tiles/parts/tile_pill.h"
#include "tiles/parts/trend_arrow.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int lineGap = 8;
constexpr int arrowSize = 25;
// Used both as the grid's column spacing and in the fit test of placeComparison; the two must
// agree, or the comparison would wrap too early or too late.
constexpr int comparisonGap = 8;
constexpr int arrowDrop = 2;

// Here and in the two functions below, any category other than water and carbonFp gets the energy
// variant.
QString iconFor(const QString& category) {
    if (category == QLatin1StringView("water")) {
        return ZelvoIcons::path(QStringLiteral("humidity_Control_3.svg"));
    }
    if (category == QLatin1StringView("carbonFp")) {
        return ZelvoIcons::path(QStringLiteral("carbon_emission.svg"));
    }
    return ZelvoIcons::path(QStringLiteral("battery_100.svg"));
}

QString titleFor(const QString& category) {
    if (category == QLatin1StringView("water")) {
        return word(QStringLiteral("water_consumption"));
    }
    if (category == QLatin1StringView("carbonFp")) {
        return word(QStringLiteral("total_emissions"));
    }
    return word(QStringLiteral("energy_consump"));
}

QString unitFor(const QString& category) {
    if (category == QLatin1StringView("water")) {
        return QStringLiteral("Litres");
    }
    if (category == QLatin1StringView("carbonFp")) {
        return word(QStringLiteral("Tons"));
    }
    return word(QStringLiteral("kWh"));
}

} // namespace

LineGraphTileWidget::LineGraphTileWidget(QString category, Json data, QString period,
                                         QSize screenSize, Options options, QWidget* parent)
    : QWidget(parent), category_(std::move(category)), data_(std::move(data)),
      period_(std::move(period)), screenSize_(screenSize), options_(std::move(options)),
      narrow_(screenSize.width() < 1300), highlighted_(KeySelection::of(std::optional<QString>())) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(padding(screenSize_.width()));
    root->setSpacing(0);
    root->addSpacing(lineGap);
    buildTitle(root);
    root->addSpacing(lineGap);
    buildSummary(root);
    // The labels of the summary must exist by now, because showSummary writes into them, and
    // showChart needs the series and labels that recompute leaves behind.
    recompute();
    showSummary();
    showChart();
    // chart_ is set here, since the first showChart call cannot return early while chart_ is null.
    // The stretch of 1 gives the chart the height that the title and the summary leave.
    root->addWidget(chart_, 1);
    if (options_.clock) {
        options_.clock->watch(this, [this] { refreshLabels(); });
    }
}

// Both paddings grow by 6 for every full 300 pixels above 900. A width of 1920 gives floor(3.4) =
// 3 steps, so 26 at the sides and 20 above and below; below 900 the steps are held at 0, which
// leaves 8 and 2.
QMargins LineGraphTileWidget::padding(int screenWidth) {
    const int steps = std::max(0, static_cast<int>(std::floor((screenWidth - 900) / 300.0)));
    const int horizontal = 8 + 6 * steps;
    const int vertical = 2 + 6 * steps;
    return {horizontal, vertical, horizontal, vertical};
}

QFont LineGraphTileWidget::totalFont() const {
    return ZelvoStyle::font({fontSize(1.0 / 40), QFont::Bold});
}

// With a descent of 10 for the total and 4 for the smaller font the lift is 6 pixels. A font with
// a deeper descent than the total's gets 0, as a margin cannot push it below the edge.
int LineGraphTileWidget::baselineLift(const QFont& font) const {
    return std::max(0,
                    qRound(QFontMetricsF(totalFont()).descent() - QFontMetricsF(font).descent()));
}

// A width of 1920 gives 48 for a fraction of 1/40 and 19 for 1/100. The lower bound of 1 keeps a
// tiny or empty screen size from producing a font size that QFont rejects.
int LineGraphTileWidget::fontSize(qreal fraction) const {
    return std::max(1, qRound(screenSize_.width() * fraction));
}

void LineGraphTileWidget::buildTitle(QVBoxLayout* root) {
    const TileParts::TitleLine line = TileParts::titleLine(
        iconFor(category_), titleFor(category_), period_.isEmpty() ? QString() : word(period_),
        screenSize_.width(), this);
    icon_ = line.icon;
    title_ = line.title;
    pill_ = line.pill;
    root->addLayout(line.layout);
}

void LineGraphTileWidget::buildSummary(QVBoxLayout* root) {
    summary_ = new QWidget(this);
    // With its width hint ignored, long texts do not force the tile wider, and summary_->width()
    // tells placeComparison the room there is rather than the room the texts want.
    summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    summaryGrid_ = new QGridLayout(summary_);
    summaryGrid_->setContentsMargins(0, 0, 0, 0);
    summaryGrid_->setHorizontalSpacing(comparisonGap);
    summaryGrid_->setVerticalSpacing(0);

    // The total and its unit share a baseline: labels sit on their bottom
    // edge, so the smaller text is lifted by the difference in descent.
    auto* totalLine = new QWidget(summary_);
    auto* totalRow = new QHBoxLayout(totalLine);
    totalRow->setContentsMargins(0, 0, 0, 0);
    totalRow->setSpacing(0);
    total_ = TileParts::text(totalFont(), ZelvoColors::Std::black, totalLine);
    total_->setObjectName(QStringLiteral("total"));
    totalRow->addWidget(total_, 0, Qt::AlignBottom);
    unit_ = TileParts::text(ZelvoStyle::font({fontSize(1.0 / 100), QFont::Normal}),
                            ZelvoColors::Std::black, totalLine);
    unit_->setObjectName(QStringLiteral("unit"));
    // The row has no spacing, so the leading blank is the gap between number and unit.
    unit_->setText(QLatin1Char(' ') + unitFor(category_));
    unit_->setContentsMargins(0, 0, 0, baselineLift(unit_->font()));
    totalRow->addWidget(unit_, 0, Qt::AlignBottom);
    summaryGrid_->addWidget(totalLine, 0, 0, Qt::AlignLeft | Qt::AlignBottom);

    // The comparison is built here but not yet put in the grid; the first placeComparison call
    // chooses its cell.
    comparison_ = new QWidget(summary_);
    comparison_->setObjectName(QStringLiteral("comparison"));
    auto* line = new QHBoxLayout(comparison_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    arrowBox_ = new QWidget(comparison_);
    auto* arrowColumn = new QVBoxLayout(arrowBox_);
    arrowColumn->setContentsMargins(0, 0, 0, 0);
    arrow_ = new TrendArrow(arrowSize, arrowBox_);
    arrowColumn->addWidget(arrow_);
    line->addWidget(arrowBox_, 0, Qt::AlignBottom);
    comparisonText_ = TileParts::text(ZelvoStyle::font({fontSize(1.0 / 100), QFont::Normal}),
                                      ZelvoColors::Std::black, comparison_);
    comparisonText_->setObjectName(QStringLiteral("comparisonText"));
    line->addWidget(comparisonText_, 0, Qt::AlignBottom);
    // The empty third column takes the spare width, so the total and the comparison stay together
    // at the left.
    summaryGrid_->setColumnStretch(2, 1);
    root->addWidget(summary_);
}

// An empty lastData drops the earlier comparison series instead of keeping it. The clock and the
// small-tile option stay as the constructor got them.
void LineGraphTileWidget::setData(Json data, std::optional<Json> lastData, bool prevDataExist) {
    data_ = std::move(data);
    options_.lastData = std::move(lastData);
    options_.prevDataExist = prevDataExist;
    recompute();
    showSummary();
    showChart();
}

void LineGraphTileWidget::refreshLabels() {
    ChartLabels labels = currentLabels();
    // Clock changes that leave the labels alone end here. For the carbon footprint that is every
    // one, as its year labels change only in recompute.
    if (labels == labels_) {
        return;
    }
    labels_ = std::move(labels);
    showChart();
}

ChartLabels LineGraphTileWidget::currentLabels() const {
    // The carbon footprint charts the document's years, not the clock.
    if (category_ == QLatin1StringView("carbonFp")) {
        return values_.yearLabels;
    }
    return GraphTileData::periodLabels(period_,
                                       options_.clock ? options_.clock->value() : QDateTime());
}

void LineGraphTileWidget::recompute() {
    values_ =
        GraphTileData::reduce(category_, data_, options_.lastData ? &*options_.lastData : nullptr);
    // Has to follow the assignment of values_, from which currentLabels takes the carbon
    // footprint's years.
    labels_ = currentLabels();
    const QString totalText = GraphTileData::shortest(values_.total);
    // Lengths are measured on the unformatted number, so the separators of the shown text do not
    // count. A total of 16 characters may wrap whatever the percentage; one of 14 or 15 needs a
    // percentage of at least 14 characters as well.
    wrapAllowed_ =
        options_.isSmallTile &&
        (totalText.size() > 15 || (totalText.size() > 13 && values_.percentage.size() > 13));
}

void LineGraphTileWidget::showSummary() {
    total_->setText(GraphTileData::formatNumber(values_.total));

    const QRgb colour = values_.decreased() ? ZelvoColors::Std::green : ZelvoColors::Std::red;
    arrow_->setTrend(values_.decreased(), QColor::fromRgba(colour));
    QPalette palette = comparisonText_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    comparisonText_->setPalette(palette);
    comparisonText_->setText(values_.comparisonText());
    comparison_->setVisible(values_.comparisonShown(options_.prevDataExist));
    // Comes last because the fit depends on the size hints of the texts just set.
    placeComparison();
}

// With 300 pixels available, a total of 220 and a comparison of 90 need 318 with the gap, so the
// comparison goes under if wrapping is allowed. Before the first layout the width is not yet the
// final one; resizeEvent repeats the decision.
void LineGraphTileWidget::placeComparison() {
    const int available = summary_->width();
    const int totalWidth = total_->parentWidget()->sizeHint().width();
    const bool under =
        wrapAllowed_ && totalWidth + comparisonGap + comparison_->sizeHint().width() > available;
    // comparisonUnder_ starts empty and an empty optional equals neither true nor false, so the
    // first call always goes on to place the widget. Later calls go on only when the side changes.
    if (under == comparisonUnder_) {
        return;
    }
    comparisonUnder_ = under;
    summaryGrid_->removeWidget(comparison_);
    // Beside the total the comparison's text shares its baseline and the
    // arrow sits a little below the text's middle; under it, the two are
    // simply centred on each other.
    const int textLift = under ? 0 : baselineLift(comparisonText_->font());
    const QFontMetricsF metrics(comparisonText_->font());
    // Height of a digit's middle above the label's bottom edge: a descent of 4 and a digit 14 high
    // give 4 + 7 = 11.
    const qreal textMiddle =
        metrics.descent() + metrics.tightBoundingRect(QStringLiteral("0")).height() / 2;
    const qreal arrowMiddle = TrendArrow::middleFromBottom(arrowSize);
    // Beside the total, a lift of 6, a text middle of 11 and an arrow middle of 12 give 6 + 11 - 2
    // - 12 = 3, so the arrow rises by 3. Under it the same fonts give 11 - 12 = -1; the arrow
    // cannot go down, so the text rises by 1 instead.
    const int arrowLift = qRound(textLift + textMiddle - (under ? 0 : arrowDrop) - arrowMiddle);
    arrowBox_->setContentsMargins(0, 0, 0, std::max(0, arrowLift));
    comparisonText_->setContentsMargins(0, 0, 0, textLift + (under ? std::max(0, -arrowLift) : 0));
    if (under) {
        summaryGrid_->addWidget(comparison_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    } else {
        summaryGrid_->addWidget(comparison_, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    }
}

void LineGraphTileWidget::showChart() {
    // chartSeries_ and chartLabels_ hold what the chart was last given, so unchanged input does
    // not reach it again.
    if (chart_ && chartSeries_ == values_.current && chartLabels_ == labels_) {
        return;
    }
    chartSeries_ = values_.current;
    chartLabels_ = labels_;
    ChartSeries series{
        {QStringLiteral("id1"), ChartValues(chartSeries_.begin(), chartSeries_.end())}};
    // The chart is made once: its selected column survives new data and clock values.
    if (chart_) {
        chart_->setLines(std::move(series), chartLabels_);
        return;
    }
    const QRgb colour =
        category_ == QLatin1StringView("water") ? ZelvoColors::Std::blue : ZelvoColors::green;
    // The colour map's key must match the series key "id1". The colour is chosen only here, which
    // suffices because category_ never changes after construction.
    chart_ = new ZelvoChart([](int) {},
                            std::make_shared<ColorMap>(ColorMap{{QStringLiteral("id1"), colour}}),
                            std::move(series), highlighted_->value(), chartLabels_, this);
    chart_->followSelectedKey(highlighted_);
}

// The summary's room follows the tile's width, so a comparison that fitted may have to move under
// the total, or back.
void LineGraphTileWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeComparison();
}

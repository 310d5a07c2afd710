/*
 * Prepares a chart's values before anything is drawn. For line charts, standard() passes the
 * series through setLines(), which cleans them, fits them to the labels and derives the y range.
 * For donuts, donut() copies the options and lets createPieData() turn values into percentages. A
 * colour map given by the caller is shared, not copied, so colours added to it later are seen here
 * too.
 */
#include "charts/chart_data.h"

#include <cmath>

namespace {

const QString totalKey = QStringLiteral("total");

} // namespace

ChartData ChartData::standard(LabelTap onLabelTap, SharedColors seriesColors, ChartSeries series,
                              std::optional<QString> selectedKey, ChartLabels labels) {
    ChartData data;
    data.onLabelTap = std::move(onLabelTap);
    // Without a map from the caller, the chart keeps its own empty one.
    if (seriesColors) {
        data.seriesColors = std::move(seriesColors);
    }
    data.selectedKey = std::move(selectedKey);
    data.setLines(std::move(series), std::move(labels));
    data.touchEnabled = true;
    return data;
}

void ChartData::setLines(ChartSeries newSeries, ChartLabels newLabels) {
    series = std::move(newSeries);
    labels = std::move(newLabels);
    // A value that is not a number has no place on the plot: it is a gap.
    for (auto& entry : series) {
        for (ChartValue& value : entry.second) {
            if (value && !std::isfinite(*value)) {
                value.reset();
            }
        }
    }
    // The order matters: values cut off here must not stretch the y range, and a NaN taken as the
    // first largest value would win every later comparison.
    dataLengthAdjustment();
    setYaxisRange();
}

ChartData ChartData::donut(SharedColors seriesColors, PieData pieData, DonutOptions options) {
    ChartData data;
    if (seriesColors) {
        data.seriesColors = std::move(seriesColors);
    }
    data.centerCaption = std::move(options.centerCaption);
    data.captionPill = options.captionPill;
    data.labelColor = options.captionColor;
    data.hidePercentages = options.hidePercentages;
    data.fontSize = options.fontSize;
    data.ringWidth = options.ringWidth;
    data.pieData = std::move(pieData);
    data.ofTotal = options.ofTotal;
    data.selectedKey = std::move(options.selectedKey);
    data.showCenterValue = options.showCenterValue;
    data.unit = QStringLiteral("%");
    data.yMax = 1;
    data.yMin = 0;
    data.touchEnabled = false;
    data.pieMode = true;
    data.showCenter = true;
    data.createPieData();
    return data;
}

void ChartData::dataLengthAdjustment() {
    const auto count = labels.size();
    if (count == 0) {
        return;
    }
    for (auto& entry : series) {
        // With three labels, five values lose the last two, and two values gain one gap.
        entry.second.resize(count); // pads with absent values or cuts
    }
}

void ChartData::setYaxisRange() {
    std::optional<double> largest;
    for (const auto& entry : series) {
        for (const ChartValue& value : entry.second) {
            if (value && (!largest || *value > *largest)) {
                largest = *value;
            }
        }
    }
    const double m = largest.value_or(1);
    yMin = 0;
    // A largest value of 2.31 gives 2.4. If all values are 0 or negative, the check below sets 1,
    // so the axis never has zero height.
    yMax = std::ceil(m * 10) / 10;
    if (!(yMax > 0)) {
        yMax = 1;
    }
}

// With ofTotal, a total of 10 and parts of 3 and 2 give shares of 30, 20 and 50 percent, and the
// "total" entry becomes 5. pieData itself is rewritten, so a second call would take that 5 for the
// whole.
void ChartData::createPieData() {
    if (ofTotal) {
        const double* total = pieData.find(totalKey);
        pieTotal = total ? *total : 0;
        double others = 0;
        for (const auto& entry : pieData) {
            if (entry.first != totalKey) {
                others += entry.second;
            }
        }
        pieData.insert(totalKey, pieTotal - others);
    } else {
        pieTotal = 0;
        for (const auto& entry : pieData) {
            pieTotal += entry.second;
        }
    }
    percentages = PieData();
    // A sum of 0 or less leaves percentages empty, which avoids dividing by zero.
    if (pieTotal > 0) {
        for (const auto& entry : pieData) {
            percentages.insert(entry.first, entry.second * 100 / pieTotal);
        }
    }
}

QRgb ChartData::colorOf(const QString& key, QRgb fallback) const {
    if (!seriesColors) {
        return fallback;
    }
    const auto found = seriesColors->constFind(key);
    return found != seriesColors->constEnd() ? *found : fallback;
}

/*
 * Reduces the documents of a graph tile to sums by position, two totals and their change in
 * percent. For "carbonFp" one document supplies both totals, from two of its years; for other
 * categories the whole of one document is compared with the whole of another. The change is kept
 * as text, and "-Infinity" also marks that there is nothing to compare, which comparisonShown
 * tests. Axis labels for the periods are worked out separately from the current time.
 */
#include "tiles/parts/graph_tile_data.h"

#include "tiles/carbon/carbon_document.h"
#include "tiles/parts/tile_categories.h"

#include "charts/chart_label_builder.h"

#include <QLocale>

#include <cmath>
#include <numeric>

namespace {

const QString infinityText = QStringLiteral("-Infinity");

double numberOf(const Json& value) {
    return value.is_number() ? value.get<double>() : 0.0;
}

// Adds a point to the sums entry by entry and lengthens them when the point is longer: {1, 2} plus
// [3, 4, 5] gives {4, 6, 5}. A bare number or null adds nothing.
void addPoint(std::vector<double>& sums, const Json& point) {
    if (!point.is_array() && !point.is_object()) {
        return;
    }
    size_t position = 0;
    for (const Json& value : point) {
        // An entry that is not a number counts as 0 but still takes its position, so later entries
        // stay aligned.
        const double number = numberOf(value);
        if (position < sums.size()) {
            sums[position] += number;
        } else {
            sums.push_back(number);
        }
        ++position;
    }
}

double sum(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// The entry counted from the end (1 is the last), 0 when the list is shorter.
double fromEnd(const std::vector<double>& values, size_t back) {
    // back must be at least 1, since 0 would index past the end. With {5, 7, 9}, back 2 gives 7.
    return values.size() >= back ? values[values.size() - back] : 0.0;
}

ChartLabels yearsOf(const Json& document) {
    ChartLabels labels;
    for (const QString& year : CarbonDocument::years(document)) {
        labels.push_back(ChartLabel{year, true});
    }
    return labels;
}

std::vector<double> levelSum(const Json& document) {
    std::vector<double> sums;
    for (const Json* level : CarbonDocument::levels(document)) {
        // Each level's values act as one point, so the result has a sum across the levels for each
        // year.
        addPoint(sums, CarbonDocument::values(*level));
    }
    return sums;
}

QDateTime atHour(const QDate& date, const QDateTime& now) {
    // Starting from a copy of now keeps its time zone; only the date and the time of day are
    // replaced, and 14:37 becomes 14:00.
    QDateTime result = now;
    result.setDate(date);
    result.setTime(QTime(now.time().hour(), 0));
    return result;
}

} // namespace

GraphTileData GraphTileData::reduce(const QString& category, const Json& data,
                                    const Json* lastData) {
    GraphTileData result;
    if (!data.is_object()) {
        // Without a document there is no comparison, and this text keeps comparisonShown false.
        result.percentage = infinityText;
        return result;
    }
    if (category == QLatin1StringView("carbonFp")) {
        result.yearLabels = yearsOf(data);
        result.current = levelSum(data);
        // The last year is still running: the last complete year is compared
        // with the one before it.
        result.total = fromEnd(result.current, 2);
        result.previousTotal = fromEnd(result.current, 3);
    } else {
        result.current = positionSum(data);
        result.total = sum(result.current);
        // The earlier document is optional; without it previous stays empty and previousTotal
        // keeps its initial value.
        if (lastData && lastData->is_object()) {
            result.previous = positionSum(*lastData);
            result.previousTotal = sum(result.previous);
        }
    }
    result.percentage = percentageText(result.previousTotal, result.total);
    return result;
}

std::vector<double> GraphTileData::positionSum(const Json& points) {
    std::vector<double> sums;
    if (points.is_object() || points.is_array()) {
        for (const Json& point : points) {
            addPoint(sums, point);
        }
    }
    return sums;
}

ChartLabels GraphTileData::periodLabels(const QString& period, const QDateTime& now) {
    if (!now.isValid()) {
        return {};
    }
    constexpr qint64 day = 24 * 3600;
    if (period == TilePeriod::hours24) {
        const QDateTime to = atHour(now.date(), now);
        // Both ends lie on a full hour: at 14:37 the labels span 14:00 a day earlier to 14:00
        // today.
        return ChartLabelBuilder::createTimeLabel(to.addSecs(-day), to, std::chrono::hours(1));
    }
    if (period == TilePeriod::days7) {
        return ChartLabelBuilder::createDayLabel(now.addSecs(-7 * day), now);
    }
    if (period == TilePeriod::days30) {
        return ChartLabelBuilder::createDayLabel(now.addSecs(-30 * day), now);
    }
    if (period == TilePeriod::months12) {
        const QDate date = now.date();
        // Built from the first of the month so that a day the month lacks
        // rolls over into the next one.
        const QDate from = QDate(date.year() - 1, date.month(), 1).addDays(date.day() - 1);
        // Ends the range before the running month: on 15 March the last day is the end of
        // February.
        const QDate lastOfPreviousMonth = QDate(date.year(), date.month(), 1).addDays(-1);
        return ChartLabelBuilder::createMonthLabel(atHour(from, now),
                                                   atHour(lastOfPreviousMonth, now));
    }
    return {};
}

// A positive result means a drop: 80 before and 100 now give (80 - 100) / 80 * 100, "-25.00". With
// a previous total of 0, a total of 0 gives NaN and a positive one minus infinity, and both become
// "-Infinity".
QString GraphTileData::percentageText(double previousTotal, double total) {
    const double change = (previousTotal - total) / previousTotal * 100;
    if (std::isnan(change)) {
        return infinityText;
    }
    if (std::isinf(change)) {
        return change < 0 ? infinityText : QStringLiteral("Infinity");
    }
    const QString text = QString::number(change, 'f', 2);
    // A change that rounds to nothing is no change, whatever its sign.
    return text == QLatin1StringView("-0.00") ? QStringLiteral("0.00") : text;
}

// The fixed locale makes 1234.5 read "1,234.50" whatever the system's language.
QString GraphTileData::formatNumber(double value) {
    static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    return usEnglish.toString(value, 'f', 2);
}

// Uses the fewest digits that read back as the same number, so 25.0 becomes "25".
QString GraphTileData::shortest(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool GraphTileData::decreased() const {
    // "Infinity" is matched as text before parsing. No change, "0.00", counts as a decrease.
    return percentage == QLatin1StringView("Infinity") || percentage.toDouble() >= 0;
}

bool GraphTileData::comparisonShown(bool prevDataExist) const {
    // The flag alone is not enough, because an earlier period that sums to 0 leaves no usable
    // percentage.
    return prevDataExist && percentage != infinityText;
}

QString GraphTileData::comparisonText() const {
    // The sign is dropped, so the direction has to come from decreased(): "-25.00" reads "25%",
    // while a drop of "12.50" keeps its decimals as "12.50%".
    const QString size = decreased() ? percentage : shortest(-percentage.toDouble());
    return size + QLatin1Char('%');
}

#pragma once

#include "charts/chart_types.h"
#include "state/json.h"

#include <QDateTime>
#include <QString>

#include <vector>

// What a graph tile shows of its data, reduced without widgets: the series,
// the totals and the change against the previous period.
struct GraphTileData {
    std::vector<double> current;
    std::vector<double> previous;
    double total = 0;
    double previousTotal = 0;
    // The carbon document's years; the other categories take their labels
    // from the clock.
    ChartLabels yearLabels;
    QString percentage;

    // category "energy", "water" or "carbonFp". lastData may be null; a
    // value of the wrong type anywhere counts as absent or as 0.
    static GraphTileData reduce(const QString& category, const Json& data, const Json* lastData);

    // Sums the points' values position by position; a point is a list or a
    // map whose values are taken in key order. A longer point lengthens the
    // result.
    static std::vector<double> positionSum(const Json& points);

    // The chart labels of a period code at the controller time now.
    static ChartLabels periodLabels(const QString& period, const QDateTime& now);

    // The change as a percentage of the previous total with two decimals;
    // "-Infinity" when there is nothing to compare with.
    static QString percentageText(double previousTotal, double total);
    // "#,##0.00" in US English, whatever the display language.
    static QString formatNumber(double value);
    // The shortest decimal text that reads back as value.
    static QString shortest(double value);

    // Less than before (or the same): a falling arrow in green.
    bool decreased() const;
    bool comparisonShown(bool prevDataExist) const;
    // The size of the change, without its sign, followed by "%".
    QString comparisonText() const;
};

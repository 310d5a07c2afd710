#pragma once

#include "charts/chart_types.h"

#include <QDateTime>

#include <chrono>

// The x labels of the graph periods, in the default locale. Each list runs
// from `from` up to, not including, `to`.
class ChartLabelBuilder {
public:
    // One entry a month: "M/yyyy" in January, else the month number.
    static ChartLabels createMonthLabel(QDateTime from, const QDateTime& to);
    // One entry every 24 hours: "d/M" on the first of a month, else the day.
    static ChartLabels createDayLabel(QDateTime from, const QDateTime& to);
    // One entry every step, as a 24-hour time; shown only on the full hour.
    static ChartLabels createTimeLabel(QDateTime from, const QDateTime& to,
                                       std::chrono::seconds step);
};

#pragma once

#include <QDateTime>

class QWidget;

// Sample charts for the widget gallery: a 24-hour energy line, 30 days with
// a gap, 12 months, a water donut with its rating and a carbon donut with a
// legend and a highlighted slice. `now` fixes the label times.
namespace ChartSamples {

QWidget* create(const QDateTime& now = QDateTime(QDate(2024, 3, 15), QTime(14, 35)),
                QWidget* parent = nullptr);

} // namespace ChartSamples

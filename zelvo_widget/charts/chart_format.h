#pragma once

#include <QLocale>
#include <QString>

// The locale-aware number and time formats of the charts' texts.
namespace ChartFormat {

// Thousands grouping and at most maxDecimals decimals, trailing zeros dropped
// ("#,##0.##" with 2, "#,##0.#" with 1).
QString number(double value, int maxDecimals, const QLocale& locale = QLocale());

// The locale's hour and minute on a 24-hour clock; 12-hour locales get
// two-digit hours ("14:05" in English).
QString hourMinutePattern(const QLocale& locale = QLocale());

} // namespace ChartFormat

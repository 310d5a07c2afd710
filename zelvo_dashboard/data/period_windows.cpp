/*
 * Turns one moment of the controller's clock into the date windows that the data sets ask for.
 * at() fills them from a single now, so they agree with one another, and hours() and days() pick
 * one by its period. Day and month offsets go through normalised(), which is why day 0 or month 24
 * may be passed to it.
 */
#include "data/period_windows.h"

namespace PeriodWindows {
namespace {

// Twelve whole months ending where the given month begins: (2024, 3) gives 2023-03-01 to
// 2024-03-01.
Days months12(int year, int month) {
    return {normalised(year - 1, month, 1), normalised(year, month, 1)};
}

} // namespace

std::optional<Hours> Windows::hours(Period period) const {
    if (period == Period::Hours24) {
        return hours24;
    }
    if (period == Period::Hours24Prev) {
        return hours24Prev;
    }
    return std::nullopt;
}

std::optional<Days> Windows::days(Period period) const {
    switch (period) {
    case Period::Hours24:
    case Period::Hours24Prev:
        return std::nullopt;
    case Period::Days7:
        return days7;
    case Period::Days7Prev:
        return days7Prev;
    case Period::Days30:
        return days30;
    case Period::Days30Prev:
        return days30Prev;
    case Period::Months12:
        return months12;
    case Period::Months12Prev:
        return months12Prev;
    case Period::EuiYear:
        return euiYear;
    }
    return std::nullopt;
}

QDate normalised(int year, int month, int day) {
    const int monthIndex = month - 1;
    // Integer division truncates toward zero, so negative indexes need the -11 to round down:
    // month 0 has index -1 and shift -1, and becomes December of the year before.
    const int yearShift = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int normalMonth = monthIndex - yearShift * 12 + 1;
    return QDate(year + yearShift, normalMonth, 1).addDays(day - 1);
}

Windows at(const QDateTime& now, std::optional<int> euiPeriod) {
    const QDate today = now.date();
    const int y = today.year();
    const int m = today.month();
    const int d = today.day();
    Windows w;
    w.hours24 = {normalised(y, m, d - 1), now.time().hour()};
    w.hours24Prev = {normalised(y, m, d - 8), now.time().hour()};
    w.days7 = {normalised(y, m, d - 7), today};
    w.days7Prev = {normalised(y, m, d - 14), normalised(y, m, d - 7)};
    w.days30 = {normalised(y, m, d - 30), today};
    // The comparison is with last year, not with the 30 days before: on 2024-02-29 yearAgo is
    // 2023-03-01, and the window starts on 2023-01-30.
    const QDate yearAgo = normalised(y - 1, m, d);
    w.days30Prev = {normalised(yearAgo.year(), yearAgo.month(), yearAgo.day() - 30), yearAgo};
    w.months12 = months12(y, m);
    w.months12Prev = months12(y - 1, m);
    w.euiYear = eui(now, euiPeriod);
    return w;
}

Days eui(const QDateTime& now, std::optional<int> euiPeriod) {
    const QDate today = now.date();
    // -1 is the past twelve months; 0 to 11 the month the year starts after.
    if (!euiPeriod || *euiPeriod < -1 || *euiPeriod > 11) {
        return months12(today.year(), today.month());
    }
    // With 3 the year starts in April: in March 2024 the last ended one is April 2022 to April
    // 2023, in April 2024 it is April 2023 to April 2024.
    const int startMonth = *euiPeriod == -1 ? today.month() : *euiPeriod + 1;
    const int startYear = today.month() < startMonth ? today.year() - 2 : today.year() - 1;
    return {normalised(startYear, startMonth, 1), normalised(startYear, startMonth + 12, 1)};
}

} // namespace PeriodWindows

#include "data/period_windows.h"

namespace PeriodWindows {

QDate normalised(int year, int month, int day) {
    const int monthIndex = month - 1;
    const int yearShift = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int normalMonth = monthIndex - yearShift * 12 + 1;
    return QDate(year + yearShift, normalMonth, 1).addDays(day - 1);
}

Windows at(const QDateTime& now) {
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
    const QDate yearAgo = normalised(y - 1, m, d);
    w.days30Prev = {normalised(yearAgo.year(), yearAgo.month(), yearAgo.day() - 30), yearAgo};
    w.months12 = {normalised(y - 1, m, 1), normalised(y, m, 1)};
    w.months12Prev = {normalised(y - 2, m, 1), normalised(y - 1, m, 1)};
    return w;
}

Days eui(const QDateTime& now, std::optional<int> euiPeriod) {
    if (!euiPeriod) {
        return at(now).months12;
    }
    const QDate today = now.date();
    const int startMonth = *euiPeriod == -1 ? today.month() : *euiPeriod + 1;
    const int startYear = today.month() < startMonth ? today.year() - 2 : today.year() - 1;
    return {normalised(startYear, startMonth, 1), normalised(startYear, startMonth + 12, 1)};
}

} // namespace PeriodWindows

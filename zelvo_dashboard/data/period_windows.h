#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

// The time windows of the dashboard's data sets, computed from the calendar
// fields of the controller's clock, never by subtracting hours.
namespace PeriodWindows {

struct Hours {
    QDate date; // the window starts at hour on date and runs 24 hours
    int hour;
};

struct Days {
    QDate from; // included
    QDate to;   // excluded (daily), or the month that ends the window (monthly)
};

// The spans a data set can cover: two of hours, the others of days.
enum class Period {
    Hours24,
    Hours24Prev,
    Days7,
    Days7Prev,
    Days30,
    Days30Prev,
    Months12,
    Months12Prev,
    EuiYear
};

constexpr bool isHours(Period period) {
    return period == Period::Hours24 || period == Period::Hours24Prev;
}

struct Windows {
    Hours hours24, hours24Prev;
    Days days7, days7Prev;
    Days days30, days30Prev;
    Days months12, months12Prev;
    Days euiYear;

    // The window of a period of that shape; nothing for a period of the other.
    std::optional<Hours> hours(Period period) const;
    std::optional<Days> days(Period period) const;
};

// The date of year/month/day after normalising days and months that run over
// or under (29 February of a common year is 1 March).
QDate normalised(int year, int month, int day);

// Every window at now; the energy use intensity year as eui() gives it.
Windows at(const QDateTime& now, std::optional<int> euiPeriod = std::nullopt);

// The most recent ended 12-month year for the energy use intensity: the
// start month is now's month for -1, else euiPeriod + 1; nothing gives the
// 12-month window.
Days eui(const QDateTime& now, std::optional<int> euiPeriod);

} // namespace PeriodWindows

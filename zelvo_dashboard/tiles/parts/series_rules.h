#pragma once

#include "state/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

// What the tiles that show a meter's series by period (energy and water)
// decide alike from the clock, the oldest record and the series alone: which
// periods have history to compare with, when a refresh starts, which replies
// are taken and which data sets are fetched again, and rating thresholds.
namespace SeriesRules {

// The oldest record as the controller gives it: YYYYMMDDhhmm in local time.
// Any other value reads as now, so that no period has history before it.
QDateTime oldestRecordTime(qint64 oldestRecord, const QDateTime& now);

// Whether the history begins before the hour of the date (in now's time
// representation, so that no zone offset shifts the comparison).
bool historyBefore(const QDateTime& now, const QDate& date, int hour, qint64 oldestRecord);

// Whether each period's previous window lies wholly within the history.
struct PreviousData {
    bool hours24 = false;
    bool days7 = false;
    bool days30 = false;
    bool months12 = false;

    // Whether the history reaches back to the period before this one.
    bool exists(QStringView period) const;
};

PreviousData previousData(const QDateTime& now, qint64 oldestRecord);

struct Thresholds {
    double excellent = 142;
    double good = 225;
};

// A document's thresholds under key; a member that is absent or not a
// number keeps its default.
Thresholds thresholds(const Json& document, const char* key, Thresholds defaults);

// A clock value in the first minute of an hour starts a refresh.
bool startsRefresh(const QDateTime& clock);

// An hourly series with at least one value that is not 0.
bool isValidData(const Json& series);

// Every series is a non-empty map; null stands for a missing cell.
bool allDataHere(std::initializer_list<const Json*> series);

// An all-zero 24-hour reply (which is also what a failed request brings)
// only replaces a series that is all zeros too.
bool acceptsHourly(const Json& present, const Json& reply);

// The last key of the series' first point, as a day (YYYYMMDD) or as the
// 1st of a month (YYYYMM); nothing when the series is empty or its key is
// no such date.
std::optional<QDate> latestDay(const Json& series);
std::optional<QDate> latestMonth(const Json& series);

// The 7-day and 30-day sets are fetched again once yesterday has moved past
// their latest day, and whenever that day cannot be read.
bool dailyStale(const QDateTime& now, const Json& series);

// The 12-month and intensity sets are fetched again when their latest month
// is not now's month, and whenever that month cannot be read.
bool monthlyStale(const QDateTime& now, const Json& series);

} // namespace SeriesRules

#pragma once

#include "data/period_windows.h"
#include "state/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>

// What the energy tile decides from the clock, the oldest record, the
// settings documents and the series alone: which periods have history to
// compare with, whether the energy use intensity can be shown and how it
// rates, and which data sets an hourly refresh fetches again.
namespace EnergyTileRules {

// The oldest record as the controller gives it: YYYYMMDDhhmm in local time.
// Any other value reads as now, so that no period has history before it.
QDateTime intToDateTime(qint64 oldestRecord, const QDateTime& now);

// Whether each period's previous window lies wholly within the history.
struct PreviousData {
    bool hours24 = false;
    bool days7 = false;
    bool days30 = false;
    bool months12 = false;
};

// The windows at now, with the energy use intensity year that the energy
// document's "eui_period" asks for.
PeriodWindows::Windows windows(const QDateTime& now, const Json& energyDocument);

PreviousData previousData(const QDateTime& now, qint64 oldestRecord);

// The energy document's "eui_display" entry for the tile key.
bool euiDisplay(const Json& energyDocument, const QString& tileKey);

// The building's "size" as a whole number; 0 when absent or not a number.
qint64 buildingArea(const Json& buildingDocument);

// The intensity needs a whole year of history and a floor area.
bool euiAvailable(const QDateTime& now, const Json& energyDocument, qint64 oldestRecord,
                  qint64 buildingArea);

// A 2x1 tile has no room for an empty half, so it drops the intensity panel
// when there is nothing to show in it; other sizes keep the space.
bool keepsEuiDisplay(bool euiDisplay, bool euiAvailable, int width, int height);

struct Thresholds {
    double excellent = 142;
    double good = 225;
};

// The energy document's "eui_rating_threshold", or another document's
// thresholds under key; a member that is absent or not a number keeps its
// default.
Thresholds thresholds(const Json& document, const char* key = "eui_rating_threshold",
                      Thresholds defaults = {});

// Every entry of the series over the building's "size"; a size that is
// absent or not above zero divides by 1.
double euiValue(const Json& euiSeries, const Json& buildingDocument);

// "excellent", "good" or "moderate".
QString rating(double eui, const Thresholds& thresholds);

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

} // namespace EnergyTileRules

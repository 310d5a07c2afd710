/*
 * Answers the tiles' questions about history, refreshes and replies with functions that keep no
 * state: the clock value, the oldest record and the series all come in as arguments. History
 * checks turn the oldest record into a date and time and compare it with window starts from
 * PeriodWindows. Staleness checks read the last key of a series' first point as a date. Input that
 * cannot be read leads to a fixed answer, such as no history or a new fetch, rather than an error.
 */
#include "tiles/parts/series_rules.h"

#include "data/period_windows.h"
#include "settings/settings_document.h"
#include "tiles/parts/tile_categories.h"

#include <algorithm>
#include <iterator>

namespace SeriesRules {
namespace {

constexpr qint64 smallestRecord = 100000000000; // the smallest 12-digit value
constexpr qint64 largestRecord = 999999999999;

// A date and time in now's time representation, so that comparisons with
// the clock never shift by a zone offset.
QDateTime like(const QDateTime& now, const QDate& date, const QTime& time) {
    QDateTime result = now;
    result.setDate(date);
    result.setTime(time);
    return result;
}

std::optional<QDate> lastKeyAs(const Json& series, int length, const QString& format) {
    if (!series.is_object() || series.empty()) {
        return std::nullopt;
    }
    const Json& point = series.begin().value();
    if (!point.is_object() || point.empty()) {
        return std::nullopt;
    }
    const QString key = JsonValue::fromStd(std::prev(point.end()).key());
    if (key.size() != length ||
        !std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    // Eight digits need not be a date: "20240230" passes the checks above and is turned away here.
    const QDate date = QDate::fromString(key, format);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

double numberOf(const Json& value) {
    return value.is_number() ? value.get<double>() : 0.0;
}

} // namespace

QDateTime oldestRecordTime(qint64 oldestRecord, const QDateTime& now) {
    if (oldestRecord < smallestRecord || oldestRecord > largestRecord) {
        return now;
    }
    // Peels off two digits at a time from the right: 202403151430 gives minute 30, hour 14, day
    // 15, month 3 and year 2024.
    const int minute = static_cast<int>(oldestRecord % 100);
    const int hour = static_cast<int>(oldestRecord / 100 % 100);
    const int day = static_cast<int>(oldestRecord / 10000 % 100);
    const int month = static_cast<int>(oldestRecord / 1000000 % 100);
    const int year = static_cast<int>(oldestRecord / 100000000);
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid()) {
        return now;
    }
    return like(now, date, time);
}

// The comparison is strict, so a record made exactly at that hour does not count as earlier. An
// unreadable record reads as now, which makes the answer false for any time that is not in the
// future. The hour must be from 0 to 23.
bool historyBefore(const QDateTime& now, const QDate& date, int hour, qint64 oldestRecord) {
    return like(now, date, QTime(hour, 0)) > oldestRecordTime(oldestRecord, now);
}

bool PreviousData::exists(QStringView period) const {
    if (period == TilePeriod::hours24) {
        return hours24;
    }
    if (period == TilePeriod::days7) {
        return days7;
    }
    if (period == TilePeriod::days30) {
        return days30;
    }
    // "rotate" and unknown codes end up here and give false.
    return period == TilePeriod::months12 && months12;
}

PreviousData previousData(const QDateTime& now, qint64 oldestRecord) {
    const PeriodWindows::Windows w = PeriodWindows::at(now);
    // The 24-hour comparison also needs the day before the previous window.
    const QDate beforeHours24Prev = w.hours24Prev.date.addDays(-1);
    // The values follow the member order of PreviousData; all are bool, so a swapped pair would
    // still compile.
    return {
        historyBefore(now, beforeHours24Prev, w.hours24Prev.hour, oldestRecord),
        historyBefore(now, w.days7Prev.from, 0, oldestRecord),
        historyBefore(now, w.days30Prev.from, 0, oldestRecord),
        historyBefore(now, w.months12Prev.from, 0, oldestRecord),
    };
}

Thresholds thresholds(const Json& document, const char* key, Thresholds defaults) {
    const Json given = SettingsDocument(document).object(key);
    Thresholds result = defaults;
    // Each member is taken on its own, so a document that gives only "good" keeps the default for
    // "excellent".
    if (const auto excellent = given.find("excellent");
        excellent != given.end() && excellent->is_number()) {
        result.excellent = excellent->get<double>();
    }
    if (const auto good = given.find("good"); good != given.end() && good->is_number()) {
        result.good = good->get<double>();
    }
    return result;
}

// 14:00:59 starts a refresh and 14:01:00 does not; an invalid clock value never does.
bool startsRefresh(const QDateTime& clock) {
    return clock.isValid() && clock.time().minute() == 0;
}

bool isValidData(const Json& series) {
    if (!series.is_object()) {
        return false;
    }
    // One value other than 0 in any point is enough, and a negative one counts. Texts and nulls
    // read as 0 through numberOf, and points that are neither list nor map are passed over.
    return std::any_of(series.begin(), series.end(), [](const Json& point) {
        return (point.is_array() || point.is_object()) &&
               std::any_of(point.begin(), point.end(),
                           [](const Json& value) { return numberOf(value) != 0.0; });
    });
}

bool allDataHere(std::initializer_list<const Json*> series) {
    return std::all_of(series.begin(), series.end(),
                       [](const Json* one) { return one && one->is_object() && !one->empty(); });
}

// A present series holding a 5 is kept when the reply is all zeros, while a present series of
// zeros gives way to any reply, even an empty one.
bool acceptsHourly(const Json& present, const Json& reply) {
    return !isValidData(present) || isValidData(reply);
}

std::optional<QDate> latestDay(const Json& series) {
    return lastKeyAs(series, 8, QStringLiteral("yyyyMMdd"));
}

std::optional<QDate> latestMonth(const Json& series) {
    return lastKeyAs(series, 6, QStringLiteral("yyyyMM"));
}

// With a latest day of 15 March the set is still fresh on 16 March, as yesterday equals it, and
// stale from 17 March on.
bool dailyStale(const QDateTime& now, const Json& series) {
    const auto latest = latestDay(series);
    return !latest || now.date().addDays(-1) > *latest;
}

// The year is compared too, or March of last year would pass for this March. Unlike in dailyStale,
// a latest month after now's also counts as stale.
bool monthlyStale(const QDateTime& now, const Json& series) {
    const auto latest = latestMonth(series);
    return !latest || latest->year() != now.date().year() || latest->month() != now.date().month();
}

} // namespace SeriesRules

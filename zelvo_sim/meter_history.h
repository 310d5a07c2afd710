#pragma once

#include "state/json.h"

#include <QDateTime>
#include <QHash>
#include <QString>

enum class MeterKind { Electricity, Water, RecycledWater };

// Scale: the hourly reading at the busiest hour of an ordinary day (kWh or m³).
struct MeterProfile {
    MeterKind kind = MeterKind::Electricity;
    double scale = 1.0;
};

// Hourly meter readings made up from a fixed model: office hours and nights,
// weekdays, weekends and holidays, seasons, and noise drawn from a hash of the
// point and the hour, so that the same window always gives the same numbers.
// Only hours from the oldest record up to the last hour that has ended are
// recorded.
class MeterHistory {
public:
    explicit MeterHistory(const QDateTime& oldest);

    // The oldest record for a clock started at the given time: the first of
    // the month 25 months earlier, so that the previous 12-month window and
    // every EUI year lie after it.
    static QDateTime oldestFor(const QDateTime& clockStart);

    void addMeter(const QString& id, MeterProfile profile);
    bool hasMeter(const QString& id) const { return m_meters.contains(id); }

    QDateTime oldest() const { return m_oldest; }
    // YYYYMMDDhhmm, as the "oldest_meter" reply gives it.
    qint64 oldestDate() const;

    // The model's reading for one hour of a known meter, recorded or not.
    double modelValue(const QString& id, const QDate& day, int hour) const;
    // The reading when the hour is recorded at now, otherwise 0.
    double recorded(const QString& id, const QDate& day, int hour, const QDateTime& now) const;

    // 24 readings indexed by clock hour for the 24 hours starting at (day, hour).
    Json hoursByClock(const QString& id, const QDate& day, int hour, const QDateTime& now) const;
    // Date key "YYYYMMDD" → total of each recorded day from "from" up to but
    // not including "to".
    Json days(const QString& id, const QDate& from, const QDate& to, const QDateTime& now) const;
    // Month key "YYYYMM" → total of the recorded days before "to" in each
    // month, from the month of "from" (the next one when its day is 16 or
    // later).
    Json months(const QString& id, const QDate& from, const QDate& to, const QDateTime& now) const;

private:
    struct Meter {
        MeterProfile profile;
        quint64 seed = 0;
    };

    double dayTotal(const Meter& meter, const QDate& day, const QDateTime& now) const;
    double hourValue(const Meter& meter, const QDate& day, int hour) const;
    bool isRecorded(const QDate& day, int hour, const QDateTime& now) const;
    // The recorded days within [from, to): clamped to the oldest record and now.
    QDate firstRecordedDay(const QDate& from) const;
    QDate endOfRecordedDays(const QDate& to, const QDateTime& now) const;

    QHash<QString, Meter> m_meters;
    QDateTime m_oldest;
};

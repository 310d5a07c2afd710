/*
 * Computes meter readings from a formula instead of storing them. hourValue multiplies an
 * occupancy share, a seasonal factor and hash noise by the scale of the meter, and the day and
 * month totals are sums of such hours. Except for modelValue, the readings pass through
 * isRecorded, which shuts out hours before the oldest record and hours that have not ended at now.
 * The only state is that oldest time and the table of meters, so a meter has to be added before
 * its id gives readings.
 */
#include "meter_history.h"

#include "hash_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Share of the busiest hour, per clock hour.
constexpr std::array<double, 24> electricWorkday{0.18, 0.17, 0.17, 0.17, 0.18, 0.22, 0.35, 0.60,
                                                 0.85, 0.95, 1.00, 1.00, 0.92, 0.97, 1.00, 0.98,
                                                 0.93, 0.80, 0.60, 0.42, 0.33, 0.27, 0.22, 0.20};
constexpr std::array<double, 24> electricRestDay{0.16, 0.16, 0.15, 0.15, 0.15, 0.16, 0.18, 0.20,
                                                 0.22, 0.25, 0.28, 0.28, 0.27, 0.27, 0.28, 0.27,
                                                 0.25, 0.23, 0.22, 0.21, 0.20, 0.19, 0.18, 0.17};
constexpr std::array<double, 24> waterWorkday{0.04, 0.03, 0.03, 0.03, 0.04, 0.08, 0.20, 0.70,
                                              1.00, 0.80, 0.55, 0.55, 0.85, 0.70, 0.50, 0.50,
                                              0.50, 0.60, 0.40, 0.20, 0.20, 0.15, 0.08, 0.05};
constexpr std::array<double, 24> waterRestDay{0.04, 0.03, 0.03, 0.03, 0.03, 0.04, 0.06, 0.10,
                                              0.15, 0.18, 0.20, 0.20, 0.22, 0.20, 0.18, 0.18,
                                              0.17, 0.16, 0.14, 0.12, 0.10, 0.08, 0.06, 0.05};

bool isRestDay(const QDate& day) {
    const bool holiday = (day.month() == 1 && day.day() == 1) ||
                         (day.month() == 12 && (day.day() == 25 || day.day() == 26));
    // Qt counts days from Monday as 1, so 6 and 7 are Saturday and Sunday. The holidays have fixed
    // dates and apply in each year.
    return day.dayOfWeek() >= 6 || holiday;
}

// 1 at the given day of the year, -1 half a year away.
double seasonWave(const QDate& day, int peakDayOfYear) {
    // With the peak at day 200, day 200 gives turn 0 and a result of 1; day 17 gives about -0.5
    // and a result near -1. The cosine repeats after a full turn, so negative differences need no
    // wrapping at the new year.
    const double turn = double(day.dayOfYear() - peakDayOfYear) / double(day.daysInYear());
    return std::cos(2.0 * std::numbers::pi * turn);
}

double hundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

// The day on which the electricity trend is exactly 1. Earlier days get a negative exponent and so
// a factor above 1.
const qint64 trendEpoch = QDate(2020, 1, 1).toJulianDay();

} // namespace

MeterHistory::MeterHistory(const QDateTime& oldest) : m_oldest(oldest) {}

QDateTime MeterHistory::oldestFor(const QDateTime& clockStart) {
    // Going back to the first of the month comes before the subtraction: a clock started on 17 May
    // 2024 gives 1 May 2024 and then 1 April 2022, 00:00 UTC.
    const QDate month(clockStart.date().year(), clockStart.date().month(), 1);
    return QDateTime(month.addMonths(-25), QTime(0, 0), Qt::UTC);
}

void MeterHistory::addMeter(const QString& id, MeterProfile profile) {
    // The seed depends on the id alone, so the order in which meters are added does not change
    // their readings. Adding an id again replaces its profile.
    m_meters.insert(id, Meter{profile, HashNoise::seedOf(id)});
}

qint64 MeterHistory::oldestDate() const {
    // Midnight on 1 April 2022 becomes 202204010000, which is too large for 32 bits.
    return m_oldest.toString(QStringLiteral("yyyyMMddHHmm")).toLongLong();
}

double MeterHistory::modelValue(const QString& id, const QDate& day, int hour) const {
    const auto it = m_meters.constFind(id);
    return it == m_meters.cend() ? 0.0 : hourValue(*it, day, hour);
}

double MeterHistory::recorded(const QString& id, const QDate& day, int hour,
                              const QDateTime& now) const {
    return isRecorded(day, hour, now) ? modelValue(id, day, hour) : 0.0;
}

Json MeterHistory::hoursByClock(const QString& id, const QDate& day, int hour,
                                const QDateTime& now) const {
    Json values = Json::array();
    // With a start hour of 9, slots 9 to 23 are read from the given day and slots 0 to 8 from the
    // next. Hours that are not recorded stay in the array as 0, so it has 24 entries whatever now
    // is.
    for (int clockHour = 0; clockHour < 24; ++clockHour) {
        // Hours before the start hour belong to the following day.
        const QDate date = clockHour >= hour ? day : day.addDays(1);
        values.push_back(recorded(id, date, clockHour, now));
    }
    return values;
}

Json MeterHistory::days(const QString& id, const QDate& from, const QDate& to,
                        const QDateTime& now) const {
    Json result = Json::object();
    const auto it = m_meters.constFind(id);
    if (it == m_meters.cend()) {
        return result;
    }
    // Today is included with the hours that have ended so far, so its total still grows as now
    // advances.
    const QDate end = endOfRecordedDays(to, now);
    for (QDate day = firstRecordedDay(from); day < end; day = day.addDays(1)) {
        const std::string key = JsonValue::toStd(day.toString(QStringLiteral("yyyyMMdd")));
        result[key] = hundredths(dayTotal(*it, day, now));
    }
    return result;
}

Json MeterHistory::months(const QString& id, const QDate& from, const QDate& to,
                          const QDateTime& now) const {
    Json result = Json::object();
    const auto it = m_meters.constFind(id);
    if (it == m_meters.cend() || !from.isValid()) {
        return result;
    }
    QDate month(from.year(), from.month(), 1);
    // From 15 May the result starts with the whole of May, from its first day; from 16 May it
    // starts with June.
    if (from.day() >= 16) {
        month = month.addMonths(1);
    }
    const QDate end = endOfRecordedDays(to, now);
    const QDate first = firstRecordedDay(month);
    for (; month < end; month = month.addMonths(1)) {
        // The last month may be cut short: with "to" at 10 June, and now later than that, June
        // holds days 1 to 9.
        const QDate monthEnd = std::min(month.addMonths(1), end);
        double total = 0.0;
        // Tells a month without recorded days, which gets no key, from a month whose total happens
        // to be 0.
        bool any = false;
        for (QDate day = std::max(month, first); day < monthEnd; day = day.addDays(1)) {
            total += dayTotal(*it, day, now);
            any = true;
        }
        if (any) {
            const std::string key = JsonValue::toStd(month.toString(QStringLiteral("yyyyMM")));
            result[key] = hundredths(total);
        }
    }
    return result;
}

double MeterHistory::dayTotal(const Meter& meter, const QDate& day, const QDateTime& now) const {
    double total = 0.0;
    for (int hour = 0; hour < 24; ++hour) {
        if (isRecorded(day, hour, now)) {
            // Adds hours that are already rounded, so a day agrees with the sum of its hourly
            // readings. The callers round again to remove what binary addition leaves behind.
            total += hourValue(meter, day, hour);
        }
    }
    return total;
}

double MeterHistory::hourValue(const Meter& meter, const QDate& day, int hour) const {
    // Also guards the 24-entry tables below, which are indexed by the hour without another check.
    if (!day.isValid() || hour < 0 || hour > 23) {
        return 0.0;
    }
    const qint64 julian = day.toJulianDay();
    // Day number times 24 plus hour is different for each hour, so no two hours of a meter share a
    // noise input. The inverted seed below keeps the daily noise apart from the hourly one.
    const double hourNoise = HashNoise::unit(meter.seed, julian * 24 + hour);
    // Weather and occupancy vary by day, for every hour of it alike.
    const double dayNoise = HashNoise::unit(~meter.seed, julian);
    const bool rest = isRestDay(day);
    const auto at = static_cast<size_t>(hour);
    double value = 0.0;
    switch (meter.profile.kind) {
    case MeterKind::Electricity: {
        const double occupancy = rest ? electricRestDay[at] : electricWorkday[at];
        // Clamped at 0, so cooling adds up to 30 percent in the half year around day 200 and takes
        // nothing away in the other half. Heating does the same around day 15 with up to 10
        // percent.
        const double cooling = 0.30 * std::max(0.0, seasonWave(day, 200));
        const double heating = 0.10 * std::max(0.0, seasonWave(day, 15));
        // Three percent less each year: the building is being improved.
        const double trend = std::pow(0.97, double(julian - trendEpoch) / 365.25);
        value = occupancy * (1.0 + cooling + heating) * trend *
                (1.0 + 0.06 * hourNoise + 0.05 * dayNoise);
        break;
    }
    case MeterKind::Water: {
        const double occupancy = rest ? waterRestDay[at] : waterWorkday[at];
        // Not clamped, unlike cooling: the factor swings from 1.25 at day 200 down to about 0.75
        // half a year away.
        const double irrigation = 0.25 * seasonWave(day, 200);
        value = occupancy * (1.0 + irrigation) * (1.0 + 0.10 * hourNoise + 0.08 * dayNoise);
        break;
    }
    case MeterKind::RecycledWater: {
        const double occupancy = rest ? waterRestDay[at] : waterWorkday[at];
        // More rain to harvest in autumn.
        const double rain = 0.35 * seasonWave(day, 290);
        value = occupancy * (1.0 + rain) * (1.0 + 0.12 * hourNoise + 0.10 * dayNoise);
        break;
    }
    }
    return hundredths(std::max(0.0, value * meter.profile.scale));
}

bool MeterHistory::isRecorded(const QDate& day, int hour, const QDateTime& now) const {
    const QDateTime start(day, QTime(hour, 0), Qt::UTC);
    // An hour counts from the moment it ends: the one starting at 09:00 is recorded at 10:00
    // exactly, but not at 09:59. Adding seconds carries hour 23 over midnight.
    return start >= m_oldest && start.addSecs(3600) <= now;
}

QDate MeterHistory::firstRecordedDay(const QDate& from) const {
    return std::max(from, m_oldest.date());
}

QDate MeterHistory::endOfRecordedDays(const QDate& to, const QDateTime& now) const {
    // The end is exclusive, so the day after now is what lets today in.
    return std::min(to, now.date().addDays(1));
}

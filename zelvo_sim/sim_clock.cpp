/*
 * Computes the controller's time on demand as the start time plus real elapsed time multiplied by
 * the rate, so nothing has to advance it. parse() and fromLocal() bring outside times into the
 * same UTC form, and timeData() writes one out as JSON.
 */
#include "sim_clock.h"

#include <algorithm>
#include <cmath>

SimClock::SimClock(const QDateTime& start, double rate)
    : m_start(fromLocal(start)), m_rate(std::clamp(rate, 0.0, maxRate)) {
    m_elapsed.start();
}

QDateTime SimClock::now() const {
    const auto controllerMs = static_cast<qint64>(std::floor(double(m_elapsed.elapsed()) * m_rate));
    return m_start.addMSecs(controllerMs);
}

qint64 SimClock::realMsUntil(const QDateTime& controllerTime) const {
    if (m_rate <= 0.0) {
        return 0;
    }
    const qint64 controllerMs = now().msecsTo(controllerTime);
    // Rounds up so that the wait never ends too early: at rate 3600, 1000 controller milliseconds
    // become 1 real one. A stopped clock has returned 0 above.
    return controllerMs <= 0 ? 0 : static_cast<qint64>(std::ceil(double(controllerMs) / m_rate));
}

std::optional<QDateTime> SimClock::parse(const QString& text) {
    // Date and time apart: a local time in a daylight-saving gap is still a
    // valid controller time.
    const QStringList parts = text.split(QLatin1Char('T'));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    QTime time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss"));
    // Seconds are optional: "12:30" fails the first format and is read as 12:30:00.
    if (!time.isValid()) {
        time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm"));
    }
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::UTC);
}

QDateTime SimClock::fromLocal(const QDateTime& local) {
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

Json SimClock::timeData(const QDateTime& controllerTime) {
    return Json{
        {"date", JsonValue::toStd(controllerTime.date().toString(QStringLiteral("yyyy-MM-dd")))},
        {"time", JsonValue::toStd(controllerTime.time().toString(QStringLiteral("HH:mm:ss")))}};
}

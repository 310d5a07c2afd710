#pragma once

#include "state/json.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <optional>

// The controller's clock: local calendar time without a zone (held as UTC so
// that no daylight-saving gap or fold moves it), starting at a given time and
// running at a given rate of controller seconds per real second.
class SimClock {
public:
    static constexpr double maxRate = 3600.0;

    SimClock(const QDateTime& start, double rate);

    QDateTime start() const { return m_start; }
    double rate() const { return m_rate; }
    QDateTime now() const;
    // Moves the clock by seconds (back when negative); it runs on from there.
    void jump(qint64 seconds) { m_start = m_start.addSecs(seconds); }
    // Real milliseconds until the clock shows the given time; 0 when it has.
    qint64 realMsUntil(const QDateTime& controllerTime) const;

    // "YYYY-MM-DDTHH:MM[:SS]"; nothing for any other text.
    static std::optional<QDateTime> parse(const QString& text);
    // The same calendar fields as a time of the controller's clock.
    static QDateTime fromLocal(const QDateTime& local);
    // {"date": "YYYY-MM-DD", "time": "HH:MM:SS"}, as sent at login and in "time" events.
    static Json timeData(const QDateTime& controllerTime);

private:
    QDateTime m_start;
    double m_rate;
    QElapsedTimer m_elapsed;
};

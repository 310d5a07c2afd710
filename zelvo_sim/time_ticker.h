#pragma once

#include "sim_clock.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

// When the controller reports its time: every interval of real seconds, and,
// when its clock runs faster than real time, also at the start of each of
// its minutes, so that hourly refreshes come round quickly.
class TimeTicker : public QObject {
    Q_OBJECT

public:
    // intervalSeconds 0: no interval events.
    TimeTicker(const SimClock& clock, int intervalSeconds, QObject* parent = nullptr);

    void start();

Q_SIGNALS:
    void tick(const QDateTime& controllerTime);

private:
    void onInterval();
    void onMinute();
    void scheduleMinute();

    const SimClock& m_clock;
    int m_intervalSeconds;
    QTimer m_interval;
    QTimer m_minute;
    QDateTime m_nextMinute;
};

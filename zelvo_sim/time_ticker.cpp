#include "time_ticker.h"

TimeTicker::TimeTicker(const SimClock& clock, int intervalSeconds, QObject* parent)
    : QObject(parent), m_clock(clock), m_intervalSeconds(intervalSeconds) {
    m_interval.setTimerType(Qt::PreciseTimer);
    m_minute.setTimerType(Qt::PreciseTimer);
    m_minute.setSingleShot(true);
    connect(&m_interval, &QTimer::timeout, this, &TimeTicker::onInterval);
    connect(&m_minute, &QTimer::timeout, this, &TimeTicker::onMinute);
}

void TimeTicker::start() {
    if (m_intervalSeconds > 0) {
        m_interval.start(m_intervalSeconds * 1000);
    }
    if (m_clock.rate() > 1.0) {
        const QDateTime now = m_clock.now();
        const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
        m_nextMinute = minute.addSecs(60);
        scheduleMinute();
    }
}

void TimeTicker::onInterval() {
    const QDateTime now = m_clock.now();
    // Whole seconds, as the controller reports them.
    Q_EMIT tick(now.addMSecs(-now.time().msec()));
}

void TimeTicker::onMinute() {
    // The minute that was due, not the clock's reading a moment later: the
    // event says exactly "hh:mm:00".
    const QDateTime due = m_nextMinute;
    const QDateTime now = m_clock.now();
    m_nextMinute = due.addSecs(60);
    if (m_nextMinute <= now) {
        // A busy loop fell behind: skip the minutes that went by unreported.
        m_nextMinute = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC)
                           .addSecs(60);
    }
    scheduleMinute();
    Q_EMIT tick(due);
}

void TimeTicker::scheduleMinute() {
    m_minute.start(int(m_clock.realMsUntil(m_nextMinute)));
}

/*
 * Paces load bursts from one 1 ms timer. timeEvents() and largePackets() only set up counters and
 * start the timer; sendDue() then hands the due events to the broadcast callback and stops the
 * timer once both bursts are through, so the two can overlap. A new call replaces what is left of
 * its own burst.
 */
#include "event_flood.h"

#include "state/console_log.h"

#include <algorithm>
#include <random>

EventFlood::EventFlood(const SimClock& clock, Broadcast broadcast, QObject* parent)
    : QObject(parent), m_clock(clock), m_broadcast(std::move(broadcast)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &EventFlood::sendDue);
}

void EventFlood::timeEvents(int count) {
    const QDateTime now = m_clock.now();
    m_hour = QDateTime(now.date(), QTime(now.time().hour(), 0), Qt::UTC);
    m_timeCount = std::clamp(count, 0, maxTimeEvents);
    m_timeSent = 0;
    m_timeStarted.start();
    m_timer.start();
}

void EventFlood::largePackets(int count) {
    if (m_filler.empty()) {
        // Letters at random: the "zip" form cannot shrink them much.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> letter('a', 'z');
        m_filler.resize(largeFillerBytes);
        std::generate(m_filler.begin(), m_filler.end(), [&] { return char(letter(random)); });
    }
    m_largeLeft = std::clamp(count, 0, maxLargePackets);
    m_timer.start();
}

void EventFlood::sendDue() {
    if (m_timeSent < m_timeCount) {
        // The share due follows the elapsed time, so late ticks catch up: of 5000 events, 1 ms
        // makes 5000 * 2 / 1000 = 10 due, and 999 ms all of them.
        const qint64 due =
            std::min<qint64>(m_timeCount, m_timeCount * (m_timeStarted.elapsed() + 1) / 1000);
        for (; m_timeSent < due; ++m_timeSent) {
            m_broadcast(Json::array({"time", SimClock::timeData(m_hour.addSecs(m_timeSent % 60))}));
        }
    }
    if (m_largeLeft > 0) {
        --m_largeLeft;
        // m_largeSent is not reset, so the numbering continues across bursts.
        m_broadcast(Json::array({"flood", Json{{"i", m_largeSent++}, {"pad", m_filler}}}));
        if (m_largeLeft == 0) {
            ConsoleLog::line(QStringLiteral("zelvo-sim: flood of large packets sent"));
        }
    }
    if (m_timeSent >= m_timeCount && m_largeLeft == 0) {
        m_timer.stop();
    }
}

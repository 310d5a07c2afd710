#pragma once

#include "sim_clock.h"
#include "state/json.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

// Bursts of events for load tests: clock values within minute 0 of the
// controller's hour spread over one second, and large packets back to back.
class EventFlood : public QObject {
    Q_OBJECT

public:
    using Broadcast = std::function<void(const Json&)>;

    static constexpr int maxTimeEvents = 100000;
    static constexpr int maxLargePackets = 100;
    // The filler of a large packet: with the envelope of any reply form the
    // text on the wire stays under 16 MiB.
    static constexpr std::size_t largeFillerBytes = 5 * 1024 * 1024;

    EventFlood(const SimClock& clock, Broadcast broadcast, QObject* parent = nullptr);

    void timeEvents(int count);
    void largePackets(int count);

private:
    void sendDue();

    const SimClock& m_clock;
    Broadcast m_broadcast;
    QTimer m_timer;
    QElapsedTimer m_timeStarted;
    QDateTime m_hour;
    int m_timeCount = 0;
    int m_timeSent = 0;
    int m_largeLeft = 0;
    int m_largeSent = 0;
    std::string m_filler;
};

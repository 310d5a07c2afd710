#pragma once

#include "settings/display_schedule.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Outside the display schedule the screen goes black, and the monitor off
// where it has a switch; a touch lights it for a while. Day and night the
// page moves on its burn-in orbit. The session, the refreshes and the
// watchdogs behind it carry on either way.
class ScreenCare : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 wakeSeconds = 5 * 60;
    static constexpr std::chrono::seconds checkEvery{30};

    using Clock = std::function<QDateTime()>;
    using Move = std::function<void(QPoint)>;
    using Power = std::function<void(bool on)>;

    // The curtain covers the window of screen; move places the page at an
    // orbit offset; power, where there is one, switches the monitor. A dark
    // check switches it off again, in case a touch of the mouse lit it.
    ScreenCare(QWidget* screen, DisplaySchedule schedule, Clock clock, Move move, Power power = {},
               QObject* parent = nullptr);

    // The curtain goes too, also when it has moved into the window, and the
    // monitor is left on.
    ~ScreenCare() override;

    bool isDark() const;
    QPoint orbitOffset() const { return offset_; }
    // The schedule and the orbit against the clock now; also every checkEvery.
    void check();

private:
    void wake();

    DisplaySchedule schedule_;
    Clock clock_;
    Move move_;
    Power power_;
    QPointer<QWidget> curtain_;
    QTimer timer_;
    QDateTime wokenUntil_;
    QPoint offset_;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class ZelvoController;

// One watchdog for the whole process: a controller that has not reported its
// time for a while is logged out and logged in again with the stored login.
class TimeWatchdog : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView reason{
        "Unable to get datetime from controller, disconnected."};

    static TimeWatchdog& instance();

    // Cancels the running watchdog and starts a new one for this controller.
    void start(ZelvoController& controller);
    void stop();
    bool isActive() const { return timer_.isActive(); }

private:
    TimeWatchdog();
    void tick();

    QTimer timer_;
    QPointer<ZelvoController> controller_;
};

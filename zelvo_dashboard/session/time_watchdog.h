#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class AppContext;
class ZelvoController;

// A session's watchdog: a controller that has not reported its time for a
// while is logged out and logged in again with the stored login. It stops
// when the session ends in a logout, after which whoever keeps the display
// logged in takes over.
class TimeWatchdog : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView reason{
        "Unable to get datetime from controller, disconnected."};

    explicit TimeWatchdog(AppContext& access, QObject* parent = nullptr);

    // Cancels the running wait and starts a new one for this controller.
    void start(ZelvoController& controller);
    void stop();
    bool isActive() const { return timer_.isActive(); }

private:
    void tick();

    AppContext& access_;
    QTimer timer_;
    QPointer<ZelvoController> controller_;
};

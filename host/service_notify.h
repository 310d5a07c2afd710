#pragma once

#include <QObject>
#include <QTimer>

// Tells systemd, when it runs the program as a service of Type=notify, that
// the screen is up ("READY=1") and, from the screen's own event loop, that it
// still turns ("WATCHDOG=1" at half the WatchdogSec= it asks for): a screen
// thread that blocks stops the pings and systemd restarts the program.
// Nothing happens outside such a service, or where the program was built
// without libsystemd.
class ServiceNotify : public QObject {
    Q_OBJECT
public:
    explicit ServiceNotify(QObject* parent = nullptr);

    // Whether this build can speak to systemd at all.
    static bool built();
    // READY=1, then the pings if the service has a watchdog.
    void ready();

private:
    QTimer ping_;
};

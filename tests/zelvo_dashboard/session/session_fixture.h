#pragma once

#include "session/zelvo_controller.h"
#include "settings/installation_settings.h"

#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

class SimApp;

// A simulated controller in this process on free loopback ports, and the
// test program's context pointed at it, with every session timing scaled
// down twenty times.
class SessionFixture {
public:
    static constexpr double timingScale = 0.05;
    // How much slower the sanitizer build's unoptimised code does the work a
    // timing must outlast, such as decoding a large point list.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr double slowBuild = 10;
#else
    static constexpr double slowBuild = 1;
#endif
    static const QString watchdogReason;

    SessionFixture();
    ~SessionFixture();

    // Runs the demo controller; extra arguments follow the defaults.
    bool startSim(const QStringList& arguments = {});
    // The same on a thread of its own: what the controller does to send
    // cannot hold up this process's screen thread.
    bool startSimOnItsThread(const QStringList& arguments = {});
    SimApp& sim() {
        return *sim_;
    }
    QString command(const QString& line);

    // Stores the simulator as the selected controller, with or without its
    // relay, and makes the controller object for it.
    std::shared_ptr<ZelvoController> controller(bool cloud = false);

    // Logs in with the demo account and waits for the outcome.
    static bool login(ZelvoController& controller, const QString& passwd = QStringLiteral("demo"));

    // The test context is set up once, in a folder of its own; installation
    // settings of a test go in through the second form.
    static void setUpProcess();
    static void setUpProcess(const InstallationSettings& installation);
    // Logs out and drops the current controller and every published cell;
    // call from cleanup so that each test starts without a session.
    static void endSession();

private:
    bool runSim(const QStringList& arguments, QThread* thread);

    QTemporaryDir dir_;
    std::unique_ptr<SimApp> sim_;
    std::unique_ptr<QThread> simThread_;
};

// Accepts and at once closes every connection, counting them: a controller
// whose WebSocket never opens.
class RefusingServer : public QTcpServer {
public:
    RefusingServer();
    int attempts = 0;
};

#pragma once

#include "account_book.h"
#include "controller_identity.h"
#include "fault_switches.h"
#include "meter_history.h"
#include "point_catalog.h"
#include "sim_clock.h"
#include "sim_options.h"
#include "state/json.h"

#include <QObject>
#include <QStringList>

#include <memory>

class DiscoveryResponder;
class DocumentStore;
class EventFlood;
class PacketLog;
class RequestHandler;
class SessionServer;
class TimeTicker;
class WebHost;

// The whole simulator as the program runs it: state, controller logic,
// servers, clock and faults, made from the command line. Tests run it in
// their own process.
class SimApp : public QObject {
    Q_OBJECT

public:
    explicit SimApp(SimOptions options, QObject* parent = nullptr);
    ~SimApp() override;

    // Loads (or first writes) the state, opens the servers and starts the
    // clock; false, and error says why, when one of them fails.
    bool start(QString* error = nullptr);

    // "zelvo-sim: local controller on ws://…", then the relay's, discovery's
    // and the web host's lines when they run: the program's first lines.
    QStringList endpointLines() const;
    quint16 localPort() const;
    quint16 relayPort() const;
    quint16 discoveryPort() const;
    quint16 webPort() const;
    // The absolute path of the web host's authority PEM; empty without one.
    QString webAuthorityFile() const;
    QString stateDir() const { return m_stateDir; }
    const ControllerIdentity& identity() const { return m_options.identity; }
    const SimClock& clock() const { return *m_clock; }

    // A fault or point command; the text to show (errors begin with "error: ").
    QString runCommand(const QString& line);

    // The default state folder, when none is given.
    static QString defaultStateDir();

private:
    bool loadState(QString* error);
    void reportTime(const QDateTime& controllerTime);
    // "clock-jump MINUTES": the controller's clock set forward or back.
    QString jumpClock(const QString& minutesText);
    QString changePoint(const QString& line);
    // An event to every logged-in client, local and relay.
    void broadcast(const Json& message);

    SimOptions m_options;
    QString m_stateDir;
    std::unique_ptr<SimClock> m_clock;
    std::unique_ptr<DocumentStore> m_documents;
    std::unique_ptr<PointCatalog> m_points;
    std::unique_ptr<MeterHistory> m_meters;
    AccountBook m_accounts;
    FaultSwitches* m_faults;
    std::unique_ptr<PacketLog> m_log;
    std::unique_ptr<RequestHandler> m_handler;
    SessionServer* m_local = nullptr;
    SessionServer* m_relay = nullptr;
    DiscoveryResponder* m_discovery = nullptr;
    WebHost* m_web = nullptr;
    TimeTicker* m_ticker = nullptr;
    EventFlood* m_flood = nullptr;
};

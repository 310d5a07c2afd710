#pragma once

#include "link/connection_settings.h"
#include "link/event_stream.h"
#include "link/ws_cloud.h"
#include "link/ws_local.h"
#include "session/connection_process.h"
#include "session/controller_api.h"
#include "session/waiting_requests.h"
#include "session/zelvo_connection_state.h"
#include "state/date_time_info.h"
#include "state/json.h"
#include "state/logout_reason.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

// The identity of a controller as the program knows it.
struct ZelvoControllerIdentity {
    QString macaddr;
    QString ipaddr;
    QString model;
    QString version;
    QString name;
    bool cloud = false;
    QString url;
};

// The dashboard's handle on one controller: its connections, its session
// state and the request/reply interface the rest of the program uses.
class ZelvoController : public QObject {
    Q_OBJECT
public:
    ZelvoController(std::shared_ptr<ConnectionProcess> handler,
                    std::shared_ptr<LogoutReason> logoutReason,
                    std::shared_ptr<DateTimeInfo> dateTimeInfo, ConnectionSettings settings,
                    ZelvoControllerIdentity identity, QObject* parent = nullptr);
    ~ZelvoController() override;

    // Starts a new attempt on new connections; a cloud controller is tried
    // both ways at once.
    void connectController();
    void closeConnection(const QString& message = QString());
    // Called for a failed or closed connection; true when none is left.
    bool connectionFailed(const QString& kind);

    // Answers true when the session becomes ready, false when it ends.
    QCoro::Task<bool> login(QString name, QString passwd);
    void logout(const QString& message = QString());

    void send(const Json& message);
    // The reply message, or ["fail"] when the session is not ready, the
    // message cannot be sent, no reply comes in time or the session state
    // changes before it comes.
    QCoro::Task<Json> sendSync(Json message);

    // A successful login reply: identity, account, clock, active connection.
    void loggedin(const Json& packet);
    // The handshake's view of the controller.
    void takeSystemInfo(const Json& data);
    // Takes what is known anew of the controller (address, model, name,
    // relay) into its identity; identityChanged tells the program.
    void updateControllerInfo(const Json& fields);
    Json controllerInfo() const;

    QString hwKey() const { return WsCloud::clientKey(identity_.macaddr); }
    QString accountClass() const { return api_->accountClass(); }
    const ZelvoControllerIdentity& identity() const { return identity_; }
    QString loginName() const { return name_; }

    ControllerApi& api() { return *api_; }
    ConnectionProcess& handler() { return *handler_; }
    DateTimeInfo& dateTimeInfo() { return *dateTimeInfo_; }
    const std::shared_ptr<StateCell<QString>>& loginStatus() const { return loginStatus_; }
    ZelvoConnectionState& state() { return *state_; }
    ZelvoWs* activeConnection() const { return active_; }

    void cos(const Json& data) { api_->points().cos(data); }
    void createPointList(const Json& data) { api_->points().createPointList(data); }
    std::shared_ptr<PointStatus> pointStatusCell(const QString& id) const {
        return api_->points().pointStatusCell(id);
    }
    // Hands the session to the next state; the requests still waiting are
    // answered ["fail"].
    void setState(ZelvoConnectionState::Next next);

Q_SIGNALS:
    // The controller's record as the program keeps it, after the identity changed.
    void identityChanged(const Json& record);
    // The temperature unit the controller's login reply names.
    void temperatureUnitReported(const QString& unit);

private:
    struct LaterDeleter {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    void disposeConnections();
    // Whether a relay address from the handshake may replace the stored one.
    bool relayAllowed(const QString& url) const;
    void pump();
    // A reply to its waiting request, anything else to the state.
    void route(Json packet);

    std::shared_ptr<ConnectionProcess> handler_;
    std::shared_ptr<LogoutReason> logoutReason_;
    std::shared_ptr<DateTimeInfo> dateTimeInfo_;
    ConnectionSettings settings_;
    ZelvoControllerIdentity identity_;
    QString name_;
    QString passwd_;
    std::shared_ptr<StateCell<QString>> loginStatus_;
    std::unique_ptr<ZelvoConnectionState, LaterDeleter> state_;
    // Emptied with "fail" answers whenever the state changes.
    WaitingRequests waiting_;
    std::unique_ptr<ControllerApi> api_;
    QPointer<EventStream> stream_;
    QPointer<WsLocal> local_;
    QPointer<WsCloud> cloud_;
    QPointer<ZelvoWs> active_;
    bool pumping_ = false;
};

#pragma once

#include "account_book.h"
#include "controller_identity.h"
#include "document_store.h"
#include "fault_switches.h"
#include "meter_requests.h"
#include "point_catalog.h"
#include "sim_clock.h"
#include "state/json.h"

#include <optional>

// What a connection knows about its logged-in user.
struct SessionLogin {
    QString user;
    QString accountClass;
    bool energyGraph = false;
    // The client asked for compressed replies.
    bool zip = false;
};

// The controller's answers: login, the requests of a logged-in session and
// "NG" for whatever it does not serve. The same for both kinds of connection.
class RequestHandler {
public:
    struct Services {
        const ControllerIdentity* identity = nullptr;
        const AccountBook* accounts = nullptr;
        DocumentStore* documents = nullptr;
        const PointCatalog* points = nullptr;
        const MeterHistory* meters = nullptr;
        const SimClock* clock = nullptr;
        FaultSwitches* faults = nullptr;
    };

    struct LoginOutcome {
        Json reply;
        std::optional<SessionLogin> login;
    };

    explicit RequestHandler(Services services);

    LoginOutcome login(const Json& message) const;
    Json answer(const Json& message, const SessionLogin& login);

    // [word, {"result": "NG"}], keeping the parts of the request by which the
    // client pairs the reply with it: a feature word's first data item, and
    // the "name" of a document or image.
    static Json ng(const Json& message);

private:
    Json readJson(const Json& data) const;
    Json saveJson(const Json& data);
    Json loadImage(const Json& data) const;
    Json saveImage(const Json& data);
    Json meterData(const Json& message, const SessionLogin& login) const;

    Services m_services;
    MeterRequests m_meterRequests;
};

#pragma once

#include "session/zelvo_connection_state.h"
#include "state/json.h"

#include <QObject>

class StateLoggingin;
class ZelvoController;

// What a session does with the packets it receives. The program's own
// handler decides how a login and the preparation go; change events and
// lost connections are handled the same for every program. Replies to
// waiting requests never come here: the controller hands them over itself.
class ConnectionProcess : public QObject {
    Q_OBJECT
public:
    using Next = ZelvoConnectionState::Next;

    using QObject::QObject;

    // The login reply of an attempt; the attempt's retry count goes on with
    // the preparation.
    virtual Next login(ZelvoController& controller, const StateLoggingin& attempt,
                       const Json& packet) = 0;
    virtual Next dispatchPreparing(ZelvoController& controller, Json packet) = 0;
    // The events of a session that is up.
    virtual Next dispatchReady(ZelvoController& controller, Json packet);
};

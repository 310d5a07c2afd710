#pragma once

#include "state/json.h"

#include <QObject>

class ZelvoController;
class ZelvoConnectionState;

// What a session does with the packets it receives. The program's own
// handler decides how a login and the preparation go; replies, change
// events and lost connections are handled the same for every program.
class ConnectionProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ZelvoConnectionState* login(ZelvoController& controller, const Json& packet) = 0;
    virtual ZelvoConnectionState* dispatch_in_preparing(ZelvoController& controller,
                                                        const Json& packet) = 0;
    virtual ZelvoConnectionState* dispatch_in_ready(ZelvoController& controller,
                                                    const Json& packet);
};

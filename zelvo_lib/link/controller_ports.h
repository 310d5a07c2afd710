#pragma once

#include <QHostAddress>

// Where controllers listen and answer. Fixed by the controllers; tests move
// them to free ports so that parallel runs do not collide.
struct ControllerPorts {
    quint16 localWebSocket = 52001;
    quint16 discoveryRequest = 52000;
    quint16 discoveryAnswer = 52001;

    static ControllerPorts& current();
};

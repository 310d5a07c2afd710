/*
 * The base step ignores the packet and keeps the session where it is.
 */
#include "session/zelvo_connection_state.h"

ZelvoConnectionState::ZelvoConnectionState(ZelvoController& controller, QString name)
    : controller_(controller), name_(std::move(name)) {}

ZelvoConnectionState::Next ZelvoConnectionState::dispatch(Json) {
    return nullptr;
}

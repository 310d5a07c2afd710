/*
 * Passes each packet to the controller's handler and returns its answer as the next state.
 */
#include "session/state_ready.h"

#include "session/connection_process.h"
#include "session/zelvo_controller.h"

ZelvoConnectionState::Next StateReady::dispatch(Json packet) {
    return controller_.handler().dispatchReady(controller_, std::move(packet));
}

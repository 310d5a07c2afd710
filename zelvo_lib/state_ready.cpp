/*
 * Passes each packet to the handler's ready branch, which chooses the state returned.
 */
#include "state_ready.h"

#include "connection_process.h"
#include "zelvo_controller.h"

ZelvoConnectionState* StateReady::dispatch(const Json& packet) {
    return controller_.handler().dispatch_in_ready(controller_, packet);
}

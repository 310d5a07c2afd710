/*
 * Passes each packet to the handler's preparing branch, which chooses the state returned.
 */
#include "state_preparing.h"

#include "connection_process.h"
#include "zelvo_controller.h"

ZelvoConnectionState* StatePreparing::dispatch(const Json& packet) {
    return controller_.handler().dispatch_in_preparing(controller_, packet);
}

#include "session/state_preparing.h"

#include "session/connection_process.h"
#include "session/zelvo_controller.h"

ZelvoConnectionState* StatePreparing::dispatch(const Json& packet) {
    return controller_.handler().dispatch_in_preparing(controller_, packet);
}

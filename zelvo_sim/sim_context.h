#pragma once

#include "controller_identity.h"
#include "fault_switches.h"
#include "packet_log.h"
#include "reply_packer.h"
#include "request_handler.h"
#include "sim_clock.h"

// What every connection of the simulator shares; owned by the simulator,
// which outlives its connections.
struct SimContext {
    RequestHandler* handler = nullptr;
    FaultSwitches* faults = nullptr;
    PacketLog* log = nullptr;
    const SimClock* clock = nullptr;
    const ControllerIdentity* identity = nullptr;
    // How the local controller packs replies; the relay packs them plain or "zip".
    ReplyForm replyForm = ReplyForm::Zip;
};

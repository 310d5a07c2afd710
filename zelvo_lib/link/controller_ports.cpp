/*
 * Holds the one set of ports that the process shares.
 */
#include "link/controller_ports.h"

ControllerPorts& ControllerPorts::current() {
    static ControllerPorts ports;
    return ports;
}

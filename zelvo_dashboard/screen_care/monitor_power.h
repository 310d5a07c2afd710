#pragma once

#include <functional>

// The monitor itself switched off and on, where the platform lets a program
// do it: DPMS on an X11 display, the monitor power message on Windows.
// Elsewhere (Wayland, the offscreen platform, an X server without DPMS) there
// is no switch and the black page alone darkens the screen.
namespace MonitorPower {

using Switch = std::function<void(bool on)>;

// The switch of the display the application runs on, or an empty function.
Switch forPlatform();

} // namespace MonitorPower

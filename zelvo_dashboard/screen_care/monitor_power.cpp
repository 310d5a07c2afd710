#include "screen_care/monitor_power.h"

#include <QGuiApplication>

#include <memory>

#ifdef ZELVO_HAVE_DPMS
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef ZELVO_HAVE_DPMS
// Forcing a level needs DPMS enabled; where the server had it disabled it is
// disabled again when the monitor comes back on, so that its idle timeouts do
// not blank the screen in the hours it should show.
class X11Dpms {
public:
    explicit X11Dpms(Display* display) : display_(display) {}

    void set(bool on) {
        if (!on && !forced_) {
            CARD16 level = 0;
            BOOL enabled = False;
            DPMSInfo(display_, &level, &enabled);
            enabledBefore_ = enabled != False;
            if (!enabledBefore_) {
                DPMSEnable(display_);
            }
            forced_ = true;
        }
        if (!forced_) {
            return;
        }
        DPMSForceLevel(display_, on ? DPMSModeOn : DPMSModeOff);
        if (on) {
            if (!enabledBefore_) {
                DPMSDisable(display_);
            }
            forced_ = false;
        }
        XFlush(display_);
    }

private:
    Display* display_;
    bool enabledBefore_ = false;
    bool forced_ = false;
};

MonitorPower::Switch x11Switch() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    if (display == nullptr || !DPMSQueryExtension(display, &event, &error) ||
        !DPMSCapable(display)) {
        return {};
    }
    auto dpms = std::make_shared<X11Dpms>(display);
    return [dpms](bool on) { dpms->set(on); };
}
#endif

} // namespace

MonitorPower::Switch MonitorPower::forPlatform() {
#ifdef ZELVO_HAVE_DPMS
    if (QGuiApplication::platformName() == QLatin1StringView("xcb")) {
        return x11Switch();
    }
#endif
#ifdef Q_OS_WIN
    return [](bool on) {
        if (on) {
            // Windows lights the monitor on input; a move by nothing is one.
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = MOUSEEVENTF_MOVE;
            SendInput(1, &input, sizeof(input));
        } else {
            // Posted, not sent: a window that hangs cannot hold the screen's thread.
            PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
        }
    };
#else
    return {};
#endif
}

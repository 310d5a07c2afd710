#pragma once

#include <chrono>

// Every waiting time of the session in one place. Tests scale them down with
// setScale so that reconnections and watchdogs run in milliseconds.
class SessionTimings {
public:
    using ms = std::chrono::milliseconds;

    static ms openTimeout() { return scaled(ms{2000}); }
    static ms addressUpdate() { return scaled(ms{300}); }
    static ms controllerList() { return scaled(ms{2000}); }
    static ms cloudLoginConfirm() { return scaled(ms{5000}); }
    // From the socket's opening (or the login's sending) to the login reply.
    static ms loginReply() { return scaled(ms{15'000}); }
    // From the login reply to the last settings document.
    static ms preparation() { return scaled(ms{60'000}); }
    static ms requestTimeout() { return scaled(ms{600'000}); }
    static ms reconnectAfterFailure() { return scaled(ms{2000}); }
    static ms reconnectAfterClose() { return scaled(ms{5000}); }
    static ms reconnectUnlimited() { return scaled(ms{10'000}); }
    static ms reconnectAfterDrop() { return scaled(ms{15'000}); }
    static ms timeWatchdog() { return scaled(ms{120'000}); }
    static ms dataRetry() { return scaled(ms{60'000}); }
    // How old the controller's last clock value may grow before the dashboard
    // says it is offline.
    static ms offlineAfter() { return scaled(ms{120'000}); }
    // Start-up: the wait before the screen check, the tips download's retry
    // and how long an unattended screen-size message stays.
    static ms screenCheckDelay() { return scaled(ms{1000}); }
    static ms tipsRetry() { return scaled(ms{60'000}); }
    static ms deviceErrorClose() { return scaled(ms{60'000}); }
    // A configured display whose login gave up tries again after these,
    // the last one for ever after.
    static ms loginRetry(int attempt);

    // 1.0 in the product; 0.01 makes 120 s a little over a second.
    static void setScale(double scale);
    static double scale();

private:
    static ms scaled(ms value);
};

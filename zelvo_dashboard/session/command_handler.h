#pragma once

#include "session/connection_process.h"
#include "session/time_watchdog.h"

#include <QString>

#include <functional>

class AppContext;
struct UserDocument;

// The dashboard's session: after the login it reads the point list and the
// user's five settings documents, publishes them as named cells and starts
// its time watchdog.
class CommandHandler : public ConnectionProcess {
    Q_OBJECT
public:
    // Shows an account error ("wrong_passwd", …) on the page that asked for
    // the login; pages that show nothing leave it empty.
    using LoginErrorHandler = std::function<void(const QString& result)>;

    CommandHandler(AppContext& access, QString loginName, LoginErrorHandler showLoginError = {},
                   QObject* parent = nullptr);

    // "wrong_passwd", "no_acname", "access_limit" and "block_period": the
    // controller refuses the account, and trying again will not help.
    static bool isAccountError(const QString& result);

    Next login(ZelvoController& controller, const StateLoggingin& attempt,
               const Json& packet) override;
    Next dispatchPreparing(ZelvoController& controller, Json packet) override;
    Next dispatchReady(ZelvoController& controller, Json packet) override;

    const TimeWatchdog& timeWatchdog() const { return watchdog_; }

private:
    void requestDocument(ZelvoController& controller, const UserDocument& document) const;
    void publish(QLatin1StringView name, const Json& data);

    AppContext& access_;
    QString loginName_;
    LoginErrorHandler showLoginError_;
    TimeWatchdog watchdog_;
};

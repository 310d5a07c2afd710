#pragma once

#include "session/connection_process.h"

#include <QString>

#include <functional>

// The dashboard's session: after the login it reads the point list and the
// user's five settings documents, publishes them as named cells and starts
// the time watchdog.
class CommandHandler : public ConnectionProcess {
    Q_OBJECT
public:
    // Shows an account error ("wrong_passwd", …) on the page that asked for
    // the login; pages that show nothing leave it empty.
    using LoginErrorHandler = std::function<void(const QString& result)>;

    explicit CommandHandler(QString loginName, LoginErrorHandler showLoginError = {},
                            QObject* parent = nullptr);

    // "wrong_passwd", "no_acname", "access_limit" and "block_period": the
    // controller refuses the account, and trying again will not help.
    static bool isAccountError(const QString& result);

    Next login(ZelvoController& controller, const StateLoggingin& attempt,
               const Json& packet) override;
    Next dispatch_in_preparing(ZelvoController& controller, Json packet) override;
    Next dispatch_in_ready(ZelvoController& controller, ZelvoConnectionState& ready,
                           Json packet) override;

    QString layoutDocument() const { return loginName_ + QStringLiteral("_db_layout.json"); }
    QString buildingDocument() const { return loginName_ + QStringLiteral("_db_info.json"); }
    QString energyDocument() const { return loginName_ + QStringLiteral("_db_energy.json"); }
    QString carbonDocument() const { return loginName_ + QStringLiteral("_db_carbonfp.json"); }
    QString waterDocument() const { return loginName_ + QStringLiteral("_db_water.json"); }

private:
    static void requestDocument(ZelvoController& controller, const QString& name);

    QString loginName_;
    LoginErrorHandler showLoginError_;
};

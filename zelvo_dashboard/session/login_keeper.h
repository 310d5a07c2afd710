#pragma once

#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <memory>

class AppContext;
class LoginStatusFollower;

// Keeps a configured display going while its dashboard shows. A login of
// the controller in use that gave up without an account refusal is tried
// again after a growing pause (the reconnection of a ready session keeps
// its own rhythm and never gives up); a refused account is left alone, since
// retrying a wrong password can lock it. After a login, the figures are
// loaded once when the screen does not show live ones, and then kept; live
// figures are kept again each hour of the controller's clock.
class LoginKeeper : public QObject {
    Q_OBJECT
public:
    explicit LoginKeeper(AppContext& access, QObject* parent = nullptr);

    bool retryPending() const { return retry_.isActive(); }
    // Retries begun since the last login.
    int attempts() const { return attempts_; }

private:
    void check();
    QCoro::Task<> loginAgain();
    QCoro::Task<> loadFigures();
    void keepHourly();
    bool ready() const;

    AppContext& access_;
    QTimer retry_;
    int attempts_ = 0;
    bool loading_ = false;
    LoginStatusFollower* status_;
};

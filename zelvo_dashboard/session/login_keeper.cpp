#include "session/login_keeper.h"

#include "app/app_context.h"
#include "data/dashboard_load.h"
#include "data/kept_figures.h"
#include "page/login_status_follower.h"
#include "page/login_status_source.h"
#include "session/command_handler.h"
#include "session/stored_login.h"
#include "session/zelvo_controller.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QPointer>

namespace {

const QString statusLogout = QStringLiteral("logout");

} // namespace

LoginKeeper::LoginKeeper(AppContext& access, QObject* parent)
    : QObject(parent), access_(access),
      status_(new LoginStatusFollower([this] { check(); }, this)) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { QCoro::connect(loginAgain(), this, [] {}); });
    access_.cells().dateTimeInfo()->watch(this, [this] { keepHourly(); });
    // A dashboard opened after a failed start-up begins its retries at once.
    check();
}

bool LoginKeeper::ready() const {
    const auto status = status_->follow();
    return status && status->value() == LoginStatusSource::loggedIn;
}

void LoginKeeper::check() {
    const auto status = status_->follow();
    if (!status) {
        return;
    }
    if (status->value() == LoginStatusSource::loggedIn) {
        retry_.stop();
        attempts_ = 0;
        if (!KeptFigures::of(access_).live()) {
            QCoro::connect(loadFigures(), this, [] {});
        }
        return;
    }
    if (status->value() != statusLogout) {
        // Someone is logging in already.
        retry_.stop();
        return;
    }
    // The session gave up; from here on this keeper alone tries again.
    const QString reason = access_.cells().logoutReason()->value();
    if (CommandHandler::isAccountError(reason)) {
        retry_.stop();
        ConsoleLog::line(QStringLiteral("The controller refused the stored login (") + reason +
                         QStringLiteral("); not tried again until it is changed"));
        return;
    }
    if (!retry_.isActive()) {
        retry_.start(SessionTimings::loginRetry(attempts_));
        ++attempts_;
    }
}

QCoro::Task<> LoginKeeper::loginAgain() {
    const std::optional<StoredLogin> login = StoredLogin::of(access_);
    const std::shared_ptr<ZelvoController> controller = access_.current();
    if (!login || !controller) {
        co_return;
    }
    ConsoleLog::line(QStringLiteral("Trying the stored login again"));
    // The outcome arrives through the login status.
    co_await controller->login(login->user, login->passwd);
}

QCoro::Task<> LoginKeeper::loadFigures() {
    const std::shared_ptr<ZelvoController> controller = access_.current();
    if (loading_ || !controller) {
        co_return;
    }
    loading_ = true;
    const QPointer<LoginKeeper> self(this);
    // Named, not a temporary: GCC 12 destroys a lambda's temporary
    // std::function in a co_await expression twice.
    const std::function<bool()> stillWanted = [self] { return !self.isNull(); };
    const bool loaded = co_await DashboardLoad::run(access_, controller->loginName(), stillWanted);
    if (!self) {
        co_return;
    }
    loading_ = false;
    // Figures loaded over a session that ended meanwhile are not trusted.
    if (loaded && ready() && access_.current() == controller) {
        KeptFigures::of(access_).markLive();
        KeptFigures::of(access_).save();
    }
}

void LoginKeeper::keepHourly() {
    KeptFigures& kept = KeptFigures::of(access_);
    if (!kept.live() || !ready()) {
        return;
    }
    const QDateTime now = access_.cells().dateTimeInfo()->value();
    const QDateTime saved = kept.savedAt();
    if (!saved.isValid() || qAbs(saved.secsTo(now)) >= 3600) {
        kept.save();
    }
}

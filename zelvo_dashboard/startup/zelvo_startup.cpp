#include "startup/zelvo_startup.h"

#include "app/app_context.h"
#include "controls/progress_spinner.h"
#include "dashboard/dashboard_page.h"
#include "dashboard/header/display_date_time.h"
#include "data/dashboard_load.h"
#include "data/kept_figures.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_dialog.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "session/command_handler.h"
#include "session/stored_login.h"
#include "session/zelvo_controller.h"
#include "settings/hub/setting_page.h"
#include "startup/start_page.h"
#include "startup/tips_download.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "style/zelvo_colors.h"
#include "watchdog/restart_script.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

// A replaced page lives on until the event loop deletes it.
bool isShown(const QPointer<StartPage>& page) {
    const ZelvoNavigator* navigator = page ? ZelvoNavigator::of(page) : nullptr;
    return navigator != nullptr && navigator->contains(page);
}

} // namespace

void ZelvoStartup::run(StartPage* page) {
    QCoro::connect(start(page), page, [] {});
}

QCoro::Task<> ZelvoStartup::start(QPointer<StartPage> page) {
    if (!page) {
        co_return;
    }
    // The screen check's delay lets the window settle; the load runs in it.
    QElapsedTimer sinceStart;
    sinceStart.start();
    AppContext& access = page->context();
    co_await access.load();
    // Qt carries the date formats of every locale: nothing to load.
    if (!isShown(page)) {
        co_return;
    }
    // The tips come in while the screen check waits; the login still waits
    // for them.
    TipsDownload::of(access).prefetch();
    // Nothing waits suspended through the screen check's delay: a page that
    // goes meanwhile takes the timer with it and leaves no coroutine behind.
    const auto left = std::max(SessionTimings::screenCheckDelay() -
                                   std::chrono::milliseconds(sinceStart.elapsed()),
                               std::chrono::milliseconds(0));
    QTimer::singleShot(left, Qt::PreciseTimer, page.data(),
                       [page] { QCoro::connect(afterScreenCheckDelay(page), page.data(), [] {}); });
}

QCoro::Task<> ZelvoStartup::afterScreenCheckDelay(QPointer<StartPage> page) {
    co_await checkScreensize(page.data());
    if (!isShown(page)) {
        co_return;
    }
    AppContext& access = page->context();
    createBatchFile();
    page->waiting = showWaitingScreen(page);
    if (!access.localSettings().lang()) {
        co_await access.setLang(QStringLiteral("EN"));
    }
    DisplayDateTime::applyLocale(access.stringTable().lang());
    // The tips may take many retries: the rest follows from the download's
    // call, which a page that goes meanwhile takes with it.
    TipsDownload::of(access).load(page.data(),
                                  [page] { QCoro::connect(afterTips(page), page.data(), [] {}); });
}

QCoro::Task<> ZelvoStartup::afterTips(QPointer<StartPage> page) {
    if (!isShown(page)) {
        co_return;
    }
    AppContext& access = page->context();
    const std::optional<StoredLogin> login = StoredLogin::of(access);
    bool loggedIn = false;
    if (login && access.createController(std::make_shared<CommandHandler>(access, login->user))) {
        const std::shared_ptr<ZelvoController> controller = access.current();
        loggedIn = co_await controller->login(login->user, login->passwd);
        if (!isShown(page)) {
            co_return;
        }
    }
    // Also without a login: the hub opens now, and the dashboard later must
    // find a password to unlock with.
    QCoro::connect(
        access.localSettings().initUnlockPassword(access.installation().initialUnlockPassword),
        &access, [](bool) {});
    if (loggedIn) {
        // Named, not temporaries: GCC 12 destroys a lambda's temporary
        // std::function in a co_await expression twice.
        const std::function<bool()> stillShown = [page] { return isShown(page); };
        const bool loaded = co_await DashboardLoad::run(access, login->user, stillShown);
        if (!isShown(page)) {
            co_return;
        }
        if (loaded) {
            KeptFigures::of(access).markLive();
            KeptFigures::of(access).save();
        }
        closeWaitingScreen(page);
    }
    ZelvoPageController::clearPages();
    if (!isShown(page)) {
        co_return;
    }
    if (loggedIn || !login) {
        showNext(page, loggedIn);
        co_return;
    }
    // A configured display whose controller is away: the last figures, marked
    // as old, and the dashboard keeps trying; its settings stay locked.
    if (!KeptFigures::of(access).restore()) {
        KeptFigures::of(access).markStale(access.cells().dateTimeInfo()->value());
    }
    closeWaitingScreen(page);
    showNext(page, true);
}

void ZelvoStartup::showNext(StartPage* page, bool dashboard) {
    ZelvoNavigator* navigator = ZelvoNavigator::of(page);
    if (navigator == nullptr) {
        return;
    }
    AppContext& access = page->context();
    if (dashboard) {
        navigator->push(new DashboardPage(access));
        navigator->remove(page);
        return;
    }
    // The settings take the waiting overlay's place; the start page stays below.
    if (page->waiting) {
        page->waiting->finish();
    }
    navigator->push(new SettingPage(access));
}

ModalOverlay* ZelvoStartup::showWaitingScreen(QWidget* context) {
    const QSize screen = ScreenArea::size(context);
    auto* panel = new QWidget;
    panel->setFixedSize(screen);
    constexpr int diameter = 60;
    auto* spinner = new ProgressSpinner(QColor::fromRgba(ZelvoColors::active), diameter, 5, panel);
    spinner->setGeometry((screen.width() - diameter) / 2, int(screen.height() * 0.65), diameter,
                         diameter);
    ModalOverlay::Options options;
    options.dim = Qt::transparent;
    options.dismissible = false;
    return ModalOverlay::open(context, panel, options);
}

void ZelvoStartup::closeWaitingScreen(StartPage* page) {
    if (page->waiting) {
        page->waiting->finish();
    }
}

QCoro::Task<bool> ZelvoStartup::checkScreensize(QPointer<QWidget> context) {
    if (!context) {
        co_return false;
    }
    const QSize size = ScreenArea::size(context);
    if (size.width() >= minimumWidth && size.height() >= minimumHeight) {
        co_return false;
    }
    ModalOverlay* dialog =
        ZelvoDialog::open(context, ZelvoDialog::Kind::Message, QStringLiteral("device_error"));
    // Nobody may be there to close it after a power cut.
    QTimer::singleShot(SessionTimings::deviceErrorClose(), dialog, [dialog] { dialog->finish(); });
    co_await ModalOverlay::result(dialog);
    co_return true;
}

void ZelvoStartup::createBatchFile() {
    const QString folder = RestartScript::defaultFolder();
    if (RestartScript::writeInto(folder) == RestartScript::Outcome::Failed) {
        ConsoleLog::line(QStringLiteral("ERR: the restart script could not be written in ") +
                         folder);
    }
}

#include "startup/zelvo_startup.h"

#include "controls/progress_spinner.h"
#include "dashboard/dashboard_page.h"
#include "data/dashboard_data.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_dialog.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "session/command_handler.h"
#include "session/session_timings.h"
#include "session/zelvo_controller.h"
#include "settings/setting_page.h"
#include "startup/start_page.h"
#include "startup/tips_download.h"
#include "state/cell_names.h"
#include "state/global_access.h"
#include "style/zelvo_colors.h"
#include "watchdog/restart_script.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <array>

namespace {

QCoro::Task<> sleep(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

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
    GlobalAccess& access = GlobalAccess::rsys();
    co_await access.load();
    // Qt carries the date formats of every locale: nothing to load.
    if (!isShown(page)) {
        co_return;
    }
    co_await checkScreensize(page.data());
    if (!isShown(page)) {
        co_return;
    }
    createBatchFile();
    page->waiting = showWaitingScreen(page);
    if (!access.localSettings().lang()) {
        co_await access.setLang(QStringLiteral("EN"));
    }
    const Json record = access.selectedControllerInfo().value_or(Json::object());
    const auto user = JsonValue::text(record, "user");
    const auto passwd = JsonValue::text(record, "passwd");
    if (!co_await TipsDownload::instance().load(page.data())) {
        co_return;
    }
    bool loggedIn = false;
    if (user && passwd && access.createController(std::make_shared<CommandHandler>(*user))) {
        const std::shared_ptr<ZelvoController> controller = access.current();
        loggedIn = co_await controller->login(*user, *passwd);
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
        co_await loadDashboardData(page, *user);
        if (!isShown(page)) {
            co_return;
        }
    }
    ZelvoPageController::clearPages();
    if (isShown(page)) {
        showNext(page, loggedIn);
    }
}

QCoro::Task<> ZelvoStartup::loadDashboardData(QPointer<StartPage> page, QString loginName) {
    GlobalAccess& access = GlobalAccess::rsys();
    const std::shared_ptr<ZelvoController> controller = access.current();
    for (int index = 0; index < int(CellName::certificates.size()); ++index) {
        const std::optional<QString> image = co_await controller->api().loadImage(
            loginName + QStringLiteral("_Cert%1.png").arg(index + 1));
        if (image && !image->isEmpty()) {
            access.publishText(CellName::certificates.at(index), *image);
        }
    }
    if (const std::optional<QString> logo =
            co_await controller->api().loadImage(loginName + QStringLiteral("_Logo.png"))) {
        access.publishText(CellName::logo, *logo);
    }
    const qint64 oldest = (co_await controller->api().getOldestEnergy()).value_or(0);
    if (const auto cell = access.getProvider<qint64>(QString(CellName::oldestEnergy))) {
        cell->set(oldest);
    } else {
        access.setProvider(CellName::oldestEnergy, StateCell<qint64>::of(oldest));
    }
    if (!isShown(page)) {
        co_return;
    }
    co_await DashboardData::getWaterData(access);
    co_await DashboardData::getEnergyData(access);
    co_await DashboardData::getIaq(access);
    access.publish(CellName::controllerInfo, co_await controller->api().getControllerInfo());
    if (isShown(page)) {
        closeWaitingScreen(page);
    }
}

void ZelvoStartup::showNext(StartPage* page, bool dashboard) {
    ZelvoNavigator* navigator = ZelvoNavigator::of(page);
    if (navigator == nullptr) {
        return;
    }
    if (dashboard) {
        navigator->push(new DashboardPage);
        navigator->remove(page);
        return;
    }
    // The settings take the waiting overlay's place; the start page stays below.
    if (page->waiting) {
        page->waiting->finish();
    }
    navigator->push(new SettingPage);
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
    co_await sleep(SessionTimings::screenCheckDelay());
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
    RestartScript::writeInto(RestartScript::defaultFolder());
}

/*
 * Offers a restart and an exit button and carries out what they do through the shared
 * GlobalAccess. restart() drops the providers, logs out the controller if there is one and swaps
 * the pages for a start page. exit() waits for a confirmation, then drops the providers and stops
 * the event loop.
 */
#include "settings/setting_page.h"

#include "controls/zelvo_text_button.h"
#include "dialogs/zelvo_dialog.h"
#include "page/zelvo_navigator.h"
#include "session/zelvo_controller.h"
#include "startup/start_page.h"
#include "state/global_access.h"
#include "style/icon_view.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

QWidget* icon(const QString& file) {
    return new IconView(ZelvoIcons::path(file), QColor::fromRgba(ZelvoColors::active), 20);
}

} // namespace

SettingPage::SettingPage(QWidget* parent) : ZelvoPage(parent) {
    GlobalAccess& access = GlobalAccess::rsys();
    // A constructor cannot wait for a task, so this one is started and its end ignored.
    QCoro::connect(access.setLang(access.localSettings().lang()), this, [] {});
    setFlags(FL_SIDEMENU);
    setTitle(QStringLiteral("sys"));
    setBackButton(nullptr);
}

void SettingPage::main() {
    watchConnectionStatus();
    // A quarter of the page in whole pixels: 1280 gives 320.
    setSideMenuWidth(pageSize().width() / 4);
}

QWidget* SettingPage::body() {
    auto* column = new QWidget;
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    if (GlobalAccess::rsys().current()) {
        ZelvoTextButton::Options restartOptions;
        restartOptions.leading = icon(QStringLiteral("restart.svg"));
        layout->addWidget(new ZelvoTextButton(
            QStringLiteral("restart"), [this] { restart(); }, restartOptions, column));
    }
    ZelvoTextButton::Options exitOptions;
    exitOptions.leading = icon(QStringLiteral("logout.svg"));
    layout->addWidget(new ZelvoTextButton(
        QStringLiteral("exit"), [this] { QCoro::connect(exit(), this, [] {}); }, exitOptions,
        column));
    layout->addStretch(1);
    return column;
}

void SettingPage::restart() {
    GlobalAccess& access = GlobalAccess::rsys();
    access.clearProviders();
    // Asked again, since the controller may have gone after body() made the button.
    if (const auto controller = access.current()) {
        controller->logout();
    }
    if (ZelvoNavigator* navigator = ZelvoNavigator::of(this)) {
        navigator->replaceAll(new StartPage(true));
    }
}

QCoro::Task<> SettingPage::exit() {
    // The page may be deleted while the dialog is open; the pointer then turns null and nothing
    // more happens. An answer without a value differs from true and ends here too.
    const QPointer<SettingPage> self(this);
    const std::optional<bool> confirmed =
        co_await ZelvoDialog::confirm(this, QStringLiteral("want_exit"));
    if (!self || confirmed != true) {
        co_return;
    }
    GlobalAccess::rsys().clearProviders();
    // Makes the event loop return with code 0. Unqualified, exit would name this method.
    QCoreApplication::exit(0);
}

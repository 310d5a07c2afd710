/*
 * Shows the column of settings entries and opens the page behind each one. main() works out the
 * connection state from the current controller, the login status and the stored login, and
 * showEntries() turns that state into visible or hidden entries. body() builds all entries once
 * and calls showEntries() itself, so either may run first. Entries that need stored data, such as
 * the unlock password, read it in a coroutine and check that the page still exists before they go
 * on.
 */
#include "settings/hub/setting_page.h"

#include "app/app_context.h"
#include "controls/std_icon_button.h"
#include "controls/zelvo_text_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/titled_dialog.h"
#include "dialogs/zelvo_dialog.h"
#include "page/login_status_source.h"
#include "page/zelvo_navigator.h"
#include "session/stored_login.h"
#include "session/zelvo_controller.h"
#include "settings/air_quality/air_quality_settings_page.h"
#include "settings/building/building_info_page.h"
#include "settings/carbon/carbon_fp_setting_page.h"
#include "settings/connection/controller_connection_page.h"
#include "settings/energy/energy_setting_page.h"
#include "settings/hub/language_page.h"
#include "settings/hub/version_info_page.h"
#include "settings/layout/layout_edit_page.h"
#include "settings/legal/privacy_policy_page.h"
#include "settings/legal/terms_condition_page.h"
#include "settings/settings_document.h"
#include "settings/water/water_efficiency_page.h"
#include "startup/start_page.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "state/shown_limits.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_categories.h"
#include "tiles/parts/tile_parts.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The entries that need a connected controller.
const QStringList connectedOnly{QStringLiteral("building_info"), QStringLiteral("layout_pattern"),
                                QStringLiteral("energy_ef"),     QStringLiteral("water_ef"),
                                QStringLiteral("carbon_fp"),     QStringLiteral("health_wb"),
                                QStringLiteral("ver_info")};
// Shown also on a configured display whose controller is away, so that the
// stored login can be tried again after a failed attempt.
const QString restartKey = QStringLiteral("restart");

// The red icon that says the controller is not connected; a tap shows the
// word above it for a second.
class DisconnectedIcon : public IconView {
public:
    explicit DisconnectedIcon(QWidget* parent)
        : IconView(ZelvoIcons::path(QStringLiteral("disconnected.svg")),
                   QColor::fromRgba(ZelvoColors::alert), 40, std::nullopt, parent) {
        setObjectName(QStringLiteral("disconnectedIcon"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QString text = word(QStringLiteral("disconnected"));
        // The point lies one text line plus 8 pixels above the icon's top edge: with a font height
        // of 16 the offset is -24. The icon's own rectangle is passed too, so the tip goes away
        // when the pointer leaves it.
        const QPoint above = mapToGlobal(QPoint(0, -QFontMetrics(font()).height() - 8));
        QToolTip::showText(above, text, this, rect(), 1000);
        // Accepting the event keeps the press from going on to the parent widget.
        event->accept();
    }
};

} // namespace

SettingPage::SettingPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    QCoro::connect(context_.setLang(context_.localSettings().lang()), this, [] {});
    setFlags(FL_SIDEMENU);
    setTitle(QStringLiteral("sys"));
    setBackButton(nullptr);

    // Both actions exist from the start; main() shows exactly one of them, depending on
    // disconnected_.
    disconnectedIcon_ = new DisconnectedIcon(this);
    StdIconButton::Options infoOptions;
    infoOptions.width = 30;
    infoOptions.colour = QColor::fromRgba(ZelvoColors::active);
    infoButton_ = new StdIconButton(
        ZelvoIcons::path(QStringLiteral("info.svg")), [this] { showControllerDialog(); },
        infoOptions, this);
    infoButton_->setObjectName(QStringLiteral("infoButton"));
    setActions({disconnectedIcon_, infoButton_});
}

// entries_ is a hash without a useful order, so the keys are read from the column's children,
// which are in the order addEntry() made them. isHidden() tells whether an entry itself was
// hidden, so the answer also holds while the page is not on screen. The list is empty before
// body() has run.
QStringList SettingPage::shownEntries() const {
    QStringList shown;
    if (!entries_.isEmpty()) {
        auto* column = entries_.constBegin().value()->parentWidget();
        for (QObject* child : column->children()) {
            auto* button = qobject_cast<ZelvoTextButton*>(child);
            if (button && !button->isHidden()) {
                shown.append(button->labelKey());
            }
        }
    }
    return shown;
}

// Sets the state flags before showEntries(), which reads them. The watched cells are the ones
// whose change has to bring the page up to date.
void SettingPage::main() {
    const std::shared_ptr<ZelvoController> controller = context_.current();
    hasController_ = controller != nullptr;
    watchConnectionStatus();
    const auto status = LoginStatusSource::current();
    // Any one of three things counts as disconnected: no current controller, no login status to
    // ask, or a status other than logged in.
    disconnected_ = !controller || !status || status->value() != LoginStatusSource::loggedIn;
    configured_ = StoredLogin::of(context_).has_value();
    // main() can run again while the stored password is still being read; the flag keeps a second
    // read from starting beside the first.
    if (!checkingPassword_) {
        QCoro::connect(checkUnlockPassword(), this, [] {});
    }
    if (controller) {
        watch(std::static_pointer_cast<StateCell<QDateTime>>(context_.cells().dateTimeInfo()));
    } else {
        ConsoleLog::line(QStringLiteral("no controller connected"));
    }
    watch(std::static_pointer_cast<StateCell<QString>>(context_.cells().logoutReason()));
    // The same cell is handed to the language and controller pages, so a refresh from there
    // reaches this page.
    watch(refreshCell());
    // A page 1280 pixels wide gets a side menu of 320.
    setSideMenuWidth(pageSize().width() / 4);
    disconnectedIcon_->setVisible(disconnected_);
    infoButton_->setVisible(!disconnected_);
    showEntries();
}

// Builds every entry whatever the connection state, because showEntries() only shows and hides
// what exists. The order of the calls is the order on screen and in shownEntries().
QWidget* SettingPage::body() {
    auto* column = new QWidget;
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto refresh = refreshCell();

    passwordWarning_ = new QLabel(word(QStringLiteral("default_unlock_passwd")), column);
    passwordWarning_->setObjectName(QStringLiteral("defaultPasswordWarning"));
    passwordWarning_->setTextFormat(Qt::PlainText);
    passwordWarning_->setFont(ZelvoStyle::font({10, QFont::DemiBold}));
    QPalette warningPalette = passwordWarning_->palette();
    warningPalette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::alert));
    passwordWarning_->setPalette(warningPalette);
    passwordWarning_->setWordWrap(true);
    passwordWarning_->setContentsMargins(12, 4, 12, 4);
    // Stays hidden until checkUnlockPassword() has read the stored password.
    passwordWarning_->hide();
    layout->addWidget(passwordWarning_);
    addEntry(column, QStringLiteral("lang"), QStringLiteral("language.svg"),
             [this, refresh] { pushPage(new LanguagePage(context_, refresh)); });
    addEntry(column, QStringLiteral("ctrl"), QStringLiteral("controller.svg"),
             [this, refresh] { pushPage(new ControllerConnectionPage(context_, refresh)); });
    reason_ = new QLabel(column);
    reason_->setTextFormat(Qt::PlainText);
    reason_->setObjectName(QStringLiteral("logoutReason"));
    reason_->setFont(ZelvoStyle::font({9, QFont::Normal}));
    QPalette palette = reason_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::alert));
    reason_->setPalette(palette);
    reason_->setWordWrap(true);
    layout->addWidget(reason_);
    layout->addWidget(TileParts::divider(Qt::Horizontal, column));

    addEntry(column, QStringLiteral("building_info"), QStringLiteral("building.svg"),
             [this] { QCoro::connect(openBuildingInfo(), this, [] {}); });
    addEntry(column, QStringLiteral("layout_pattern"), QStringLiteral("layout.svg"),
             [this] { openLayoutEditor(); });
    // Only the dividers around the category entries are collected, as they would enclose nothing
    // while those entries are hidden. The other dividers stay visible.
    connectedDividers_.append(TileParts::divider(Qt::Horizontal, column));
    layout->addWidget(connectedDividers_.constLast());
    // The key is copied into the action, since the loop variable is gone when the button is
    // pressed.
    for (const QLatin1StringView category : TileCategory::all) {
        const QString key(category);
        addEntry(column, key, ZelvoIcons::categoryIconMap().value(key),
                 [this, key] { pushPage(categoryPage(key)); });
    }
    connectedDividers_.append(TileParts::divider(Qt::Horizontal, column));
    layout->addWidget(connectedDividers_.constLast());
    addEntry(column, QStringLiteral("term_cond"), QStringLiteral("terms_conditions.svg"),
             [this] { pushPage(new TermsConditionPage); });
    addEntry(column, QStringLiteral("privacy_policy"), QStringLiteral("alert.svg"),
             [this] { pushPage(new PrivacyPolicyPage); });
    addEntry(column, QStringLiteral("ver_info"), QStringLiteral("version_information.svg"),
             [this] { pushPage(new VersionInfoPage(context_)); });
    layout->addWidget(TileParts::divider(Qt::Horizontal, column));
    addEntry(column, QStringLiteral("restart"), QStringLiteral("restart.svg"),
             [this] { restart(); });
    addEntry(column, QStringLiteral("exit"), QStringLiteral("logout.svg"),
             [this] { QCoro::connect(exit(), this, [] {}); });
    layout->addStretch(1);
    // A main() run before the entries existed could not show or hide them, so its state is applied
    // here.
    showEntries();
    return column;
}

// The key serves as label key, object name and key in entries_, so it must be unique in the
// column. An icon given with a slash is taken as a finished path, as with the category icons; a
// bare name such as "language.svg" is looked up through ZelvoIcons.
void SettingPage::addEntry(QWidget* column, const QString& key, const QString& iconPath,
                           std::function<void()> action) {
    ZelvoTextButton::Options options;
    const QString path =
        iconPath.contains(QLatin1Char('/')) ? iconPath : ZelvoIcons::path(iconPath);
    options.leading = new IconView(path, QColor::fromRgba(ZelvoColors::active), 20);
    auto* button = new ZelvoTextButton(key, std::move(action), options, column);
    button->setObjectName(key);
    column->layout()->addWidget(button);
    entries_.insert(key, button);
}

void SettingPage::showEntries() {
    // Nothing is built yet; this also protects reason_, which body() creates.
    if (entries_.isEmpty()) {
        return;
    }
    const bool connected = hasController_ && !disconnected_;
    for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it) {
        // With a stored login but no connection, "restart" and "lang" show and "water_ef" is
        // hidden. Without a stored login "restart" goes as well. Once connected, every entry
        // shows.
        const bool shown = it.key() == restartKey ? connected || configured_
                                                  : connected || !connectedOnly.contains(it.key());
        it.value()->setVisible(shown);
        // Redone on each run so that the labels follow a change of language.
        it.value()->relabel();
    }
    for (QWidget* line : std::as_const(connectedDividers_)) {
        line->setVisible(connected);
    }
    // The cell holds a word key, translated on each run; an empty one hides the line.
    const QString reason = context_.cells().logoutReason()->value();
    reason_->setText(reason.isEmpty() ? QString() : word(reason));
    reason_->setVisible(!reason.isEmpty());
}

QCoro::Task<> SettingPage::checkUnlockPassword() {
    // Set before the wait and cleared after it, so main() can start the next check only when this
    // one has finished.
    checkingPassword_ = true;
    const QPointer<SettingPage> self(this);
    const std::optional<QString> stored = co_await context_.localSettings().unlockPassword();
    if (!self) {
        co_return;
    }
    checkingPassword_ = false;
    // The read may finish before body() has made the label. The text is set again because the
    // language may have changed since.
    if (passwordWarning_ != nullptr) {
        passwordWarning_->setText(word(QStringLiteral("default_unlock_passwd")));
        // No stored password means that the initial one is in force, so value_or() makes both
        // sides equal and the warning shows.
        passwordWarning_->setVisible(
            stored.value_or(context_.installation().initialUnlockPassword) ==
            context_.installation().initialUnlockPassword);
    }
}

ZelvoPage* SettingPage::categoryPage(const QString& category) {
    if (category == TileCategory::energy) {
        return new EnergySettingPage(context_);
    }
    if (category == TileCategory::water) {
        return new WaterEfficiencyPage(context_);
    }
    if (category == TileCategory::carbon) {
        return new CarbonFpSettingPage(context_);
    }
    // Air quality is the fallback: a category added to TileCategory::all opens this page until it
    // gets a branch above.
    return new AirQualitySettingsPage(context_);
}

// The password is read before the page is made, because the page takes it as an argument; the
// initial password stands in when none is stored.
QCoro::Task<> SettingPage::openBuildingInfo() {
    const QPointer<SettingPage> self(this);
    const std::optional<QString> stored = co_await context_.localSettings().unlockPassword();
    if (!self) {
        co_return;
    }
    pushPage(new BuildingInfoPage(context_,
                                  stored.value_or(context_.installation().initialUnlockPassword)));
}

void SettingPage::openLayoutEditor() {
    // Publishes an empty document when there is none, so the cell exists before the editor opens.
    // An existing layout is left as it is.
    if (!context_.cells().find(QString(CellName::layoutSettings))) {
        context_.cells().publish(CellName::layoutSettings, Json::object());
    }
    pushPage(new LayoutEditPage(context_));
}

// The rows are built even when no controller information has arrived; their values are then empty.
// The dialog shows the values of this moment and does not follow later changes.
ModalOverlay* SettingPage::showControllerDialog() {
    const JsonSnapshot info = context_.cells().jsonCell(CellName::controllerInfo)->value();
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(16);
    for (const auto& [key, field] :
         {std::pair{"controller_name", "name"}, std::pair{"input_location", "location"},
          std::pair{"floor_size", "size"}}) {
        auto* label = new QLabel(word(QString::fromLatin1(key)), content);
        label->setTextFormat(Qt::PlainText);
        label->setFont(ZelvoStyle::font(ZelvoStyle::std));
        // The floor area as the header reads it: a number too.
        const QString text = !info ? QString()
                             : field == std::string_view("size")
                                 ? SettingsDocument(*info).sizeText()
                                 : JsonValue::text(*info, field).value_or(QString());
        auto* value = new QLabel(ShownLimits::cut(text, ShownLimits::name), content);
        value->setTextFormat(Qt::PlainText);
        value->setObjectName(QString::fromLatin1(key));
        value->setFont(ZelvoStyle::font(ZelvoStyle::std.withWeight(QFont::DemiBold)));
        form->addRow(label, value);
    }
    return TitledDialog::open(this, QStringLiteral("connect_ctrl"), content);
}

// The cells are cleared first, so the start page does not begin with values of the old session.
// Without a current controller the logout is skipped. The page replaces itself last, and no member
// is used after that.
void SettingPage::restart() {
    context_.cells().clear();
    if (const auto controller = context_.current()) {
        controller->logout();
    }
    if (ZelvoNavigator* navigator = ZelvoNavigator::of(this)) {
        navigator->replaceAll(new StartPage(context_, true));
    }
}

QCoro::Task<> SettingPage::exit() {
    const QPointer<SettingPage> self(this);
    const std::optional<bool> confirmed =
        co_await ZelvoDialog::confirm(this, QStringLiteral("want_exit"));
    // A dialog closed without an answer gives no value and counts as a refusal, as does false.
    if (!self || confirmed != true) {
        co_return;
    }
    context_.cells().clear();
    // The class name is needed, since a plain exit() would call this method again. The call only
    // asks the event loop to end; the loop stops once control returns to it.
    QCoreApplication::exit(0);
}

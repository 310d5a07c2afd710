#include "settings/connection/controller_connection_page.h"

#include "app/app_context.h"
#include "controls/labeled_widget.h"
#include "controls/progress_spinner.h"
#include "controls/zelvo_button.h"
#include "controls/zelvo_text_button.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/titled_dialog.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "dialogs/zelvo_dialog.h"
#include "link/find_controller.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "session/command_handler.h"
#include "session/zelvo_controller.h"
#include "settings/connection/controller_entry.h"
#include "settings/connection/qr_scan_page.h"
#include "startup/start_page.h"
#include "state/console_log.h"
#include "state/session_timings.h"
#include "style/icon_view.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

const QStringList ControllerConnectionPage::shownModels{
    QStringLiteral("MX1"), QStringLiteral("MX4"), QStringLiteral("MX5")};

namespace {

// The round button that floats over the lower right corner of the list.
class FloatingButton : public QAbstractButton {
public:
    static constexpr int side = 70;

    FloatingButton(const QString& iconPath, QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        icon_ = ZelvoIcons::icon(iconPath, QColor(Qt::white), side / 2.0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(isDown() ? ZelvoColors::inactive : ZelvoColors::active));
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        const QSizeF size = icon_.deviceIndependentSize();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                           icon_);
    }

private:
    QPixmap icon_;
};

// The record as the console may show it: never a password.
QString printable(Json record) {
    if (record.is_object()) {
        record.erase("passwd");
    }
    return JsonText::dumpText(record);
}

} // namespace

ControllerConnectionPage::ControllerConnectionPage(AppContext& context,
                                                   std::shared_ptr<StateCell<qint64>> hubRefresh,
                                                   QWidget* parent)
    : ZelvoPage(parent), context_(context), hubRefresh_(std::move(hubRefresh)),
      list_(StateCell<JsonSnapshot>::of(JsonValue::snapshot(Json::object()))),
      selected_(StateCell<QString>::of(QString())), userName_(StateCell<QString>::of(QString())),
      password_(StateCell<QString>::of(QString())),
      registrationFolder_(QrcFileReader::defaultFolder()) {
    setTitle(QStringLiteral("select_controller"));
    setBackButton(nullptr);
    setActions({buttonHeader(QStringLiteral("refresh"),
                             [this] { QCoro::connect(refreshList(), this, [] {}); })});
    qrButton_ = new FloatingButton(ZelvoIcons::path(QStringLiteral("qr_code.svg")), this);
    qrButton_->setObjectName(QStringLiteral("qrButton"));
    connect(static_cast<QAbstractButton*>(qrButton_), &QAbstractButton::clicked, this,
            [this] { openQrSheet(); });
}

void ControllerConnectionPage::resizeEvent(QResizeEvent* event) {
    ZelvoPage::resizeEvent(event);
    placeQrButton();
}

void ControllerConnectionPage::placeQrButton() {
    const int margin = 24;
    qrButton_->move(width() - qrButton_->width() - margin, height() - qrButton_->height() - margin);
    // Above the parts that each build may make anew.
    qrButton_->raise();
}

ModalOverlay* ControllerConnectionPage::openQrSheet() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    for (const auto& [key, icon, fromImage] : {std::tuple{"qr_fgallery", "image.svg", true},
                                               std::tuple{"qr_fcamera", "camera.svg", false}}) {
        ZelvoTextButton::Options options;
        options.leading = new IconView(ZelvoIcons::path(QString::fromLatin1(icon)),
                                       QColor::fromRgba(ZelvoColors::active), 40);
        auto* entry = new ZelvoTextButton(
            QString::fromLatin1(key),
            [this, content, image = fromImage] {
                ModalOverlay::closeFrom(content);
                openQrScan(image);
            },
            options, content);
        entry->setObjectName(QString::fromLatin1(key));
        column->addWidget(entry);
    }
    column->addStretch(1);
    return ZelvoBottomSheet::open(this, QStringLiteral("qr_fselect"), content, 0.35);
}

void ControllerConnectionPage::openQrScan(bool fromImage) {
    ZelvoNavigator* navigator = ZelvoNavigator::of(this);
    if (!navigator) {
        return;
    }
    const QPointer<ControllerConnectionPage> self(this);
    navigator->push(new QrScanPage(
        context_, fromImage,
        [self](const Json& controllers) {
            if (self) {
                self->replaceList(controllers);
            }
        },
        registrationFolder_));
}

Json ControllerConnectionPage::controllers() const {
    const JsonSnapshot list = list_->value();
    return list ? *list : Json::object();
}

QList<ControllerEntry*> ControllerConnectionPage::entries() const {
    return entries_;
}

void ControllerConnectionPage::select(const QString& mac) {
    selected_->set(mac);
}

QCoro::Task<> ControllerConnectionPage::refreshList() {
    // One discovery at a time: a second would replace the list whenever it
    // ended.
    if (discovering_) {
        co_return;
    }
    const QPointer<ControllerConnectionPage> self(this);
    list_->set(JsonValue::snapshot(Json::object()));
    discovering_ = true;
    searching_ = true;
    refreshPage();
    FindController finder({}, context_.installation().discoveryAddress);
    Json found = co_await finder.getList(SessionTimings::controllerList());
    if (!self) {
        co_return;
    }
    discovering_ = false;
    searching_ = false;
    replaceList(std::move(found));
}

void ControllerConnectionPage::replaceList(Json controllers) {
    list_->set(
        JsonValue::snapshot(controllers.is_object() ? std::move(controllers) : Json::object()));
    refreshPage();
}

void ControllerConnectionPage::main() {
    watch(list_);
    watch(selected_);
    if (firstLoad_) {
        firstLoad_ = false;
        QTimer::singleShot(1, this, [this] { QCoro::connect(refreshList(), this, [] {}); });
    }
    showList();
    placeQrButton();
}

QWidget* ControllerConnectionPage::body() {
    listArea_ = new QWidget;
    listLayout_ = new QVBoxLayout(listArea_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(10);
    spinner_ = new ProgressSpinner(QColor::fromRgba(ZelvoColors::active), 60, 5, listArea_);
    showList();
    return listArea_;
}

QWidget* ControllerConnectionPage::footer() {
    ZelvoButton::Options options;
    options.color = ZelvoColors::active;
    options.labelStyle = ZelvoStyle::buttonLabel;
    options.padding = QMargins(6, 6, 6, 6);
    options.width = pageSize().width() * 3 / 4;
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    selectButton_ = new ZelvoButton(QStringLiteral("select"), {}, options, bar);
    row->addWidget(selectButton_, 0, Qt::AlignHCenter);
    showList();
    return bar;
}

void ControllerConnectionPage::showList() {
    if (!listArea_) {
        return;
    }
    if (selectButton_) {
        // Without a selection the button is drawn inactive and does nothing.
        selectButton_->setAction(selected_->value().isEmpty() ? std::function<void()>()
                                                              : [this] { openLoginDialog(); });
    }
    spinner_->setVisible(searching_);
    if (searching_) {
        spinner_->move((listArea_->width() - spinner_->width()) / 2,
                       qRound(pageSize().height() * 0.375) - spinner_->height() / 2);
    }
    const JsonSnapshot list = list_->value();
    if (list != shownList_) {
        shownList_ = list;
        qDeleteAll(entries_);
        entries_.clear();
        const int width = qRound(pageSize().width() * 0.9);
        const Json listed = list && list->is_object() ? *list : Json::object();
        for (const auto& [mac, record] : listed.items()) {
            const auto model = JsonValue::text(record, "model");
            if (!record.is_object() || record.empty() || !model || !shownModels.contains(*model)) {
                continue;
            }
            const QString key = JsonValue::fromStd(mac);
            auto* entry = new ControllerEntry(
                key, record, [this, key] { select(key); }, [this] { openLoginDialog(); },
                listArea_);
            entry->setFixedWidth(width);
            listLayout_->addWidget(entry, 0, Qt::AlignHCenter);
            entries_.append(entry);
        }
    }
    for (ControllerEntry* entry : std::as_const(entries_)) {
        entry->setVisible(!searching_);
        entry->setSelected(entry->mac() == selected_->value());
    }
}

ModalOverlay* ControllerConnectionPage::openLoginDialog() {
    if (loginDialog_) {
        return loginDialog_;
    }
    userName_->set(QString());
    password_->set(QString());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    ZelvoTextInput::Options nameOptions;
    nameOptions.autoFocus = true;
    nameOptions.hintText = QStringLiteral("usrname");
    nameOptions.width = 250;
    auto* name = new ZelvoTextInput(userName_, nameOptions);
    name->setObjectName(QStringLiteral("usrname"));
    column->addWidget(new LabeledWidget(QStringLiteral("usrname"), name, content));
    ZelvoTextInput::Options passwordOptions;
    passwordOptions.hintText = QStringLiteral("passwd");
    passwordOptions.password = true;
    passwordOptions.width = 250;
    auto* passwd = new ZelvoTextInput(password_, passwordOptions);
    passwd->setObjectName(QStringLiteral("passwd"));
    column->addWidget(new LabeledWidget(QStringLiteral("passwd"), passwd, content));

    const auto logIn = [this] { QCoro::connect(login(), this, [] {}); };
    ZelvoButton::Options buttonOptions;
    buttonOptions.color = ZelvoColors::active;
    buttonOptions.labelStyle = ZelvoStyle::buttonLabel;
    buttonOptions.width = 250;
    auto* button = new ZelvoButton(QStringLiteral("login"), logIn, buttonOptions);
    button->setObjectName(QStringLiteral("loginButton"));
    for (ZelvoTextInput* input : {name, passwd}) {
        connect(input->lineEdit(), &QLineEdit::returnPressed, this, logIn);
    }
    loginDialog_ = TitledDialog::open(this, QStringLiteral("login"), content, button);
    return loginDialog_;
}

QCoro::Task<> ControllerConnectionPage::login() {
    if (loggingIn_) {
        co_return;
    }
    const QPointer<ControllerConnectionPage> self(this);
    // The context outlives the page: it is held across the waits.
    AppContext& access = context_;
    const QString user = userName_->value();
    const QString passwd = password_->value();
    const QString mac = selected_->value();
    const Json list = controllers();
    const std::string key = JsonValue::toStd(mac);
    if (user.isEmpty() || passwd.isEmpty() || mac.isEmpty() || !list.contains(key)) {
        if (loginDialog_) {
            loginDialog_->finish();
        }
        co_await ZelvoDialog::error(this, QStringLiteral("fields_empty"));
        co_return;
    }
    loggingIn_ = true;
    showWaitingScreen();
    access.cells().clear();
    if (const auto controller = access.current()) {
        controller->logout();
    }
    const Json record = list.at(key);
    ConsoleLog::line(QStringLiteral("LOGIN WITH: ") + printable(record));

    // What was stored before, to put back when the controller refuses the
    // account: a mistyped password must not replace a working login.
    LocalSettings& local = access.localSettings();
    const Json storedControllers = local.controllers();
    const std::optional<QString> storedSelection = local.selectedMac();
    co_await access.localSettings().updateControllerInfo(record);
    co_await access.localSettings().updateLoginInfo(user, passwd);

    auto refused = std::make_shared<QString>();
    const auto handler =
        std::make_shared<CommandHandler>(access, user, [self, refused](const QString& result) {
            *refused = result;
            if (self) {
                self->onAccountRefused(result);
            }
        });
    bool loggedIn = false;
    if (access.createController(handler)) {
        loggedIn = co_await access.current()->login(user, passwd);
    }
    const auto controller = access.current();
    if (loggedIn) {
        controller->logout();
        if (self) {
            // Dialogs lie over the whole screen: they go with the settings.
            self->closeWaitingScreen();
            if (self->loginDialog_) {
                self->loginDialog_->finish();
            }
            if (ZelvoNavigator* navigator = ZelvoNavigator::of(self)) {
                navigator->replaceAll(new StartPage(access, true));
            }
        }
        co_return;
    }
    if (!refused->isEmpty()) {
        co_await local.restoreControllers(storedControllers, storedSelection);
    } else if (self) {
        self->closeWaitingScreen();
    }
    if (controller) {
        // The reason the attempt ended stays for the hub to show.
        controller->logout(access.cells().logoutReason()->value());
    }
    if (self) {
        self->loggingIn_ = false;
        if (self->hubRefresh_) {
            self->hubRefresh_->set(PageBase::now());
        }
    }
}

void ControllerConnectionPage::onAccountRefused(const QString& result) {
    QWidget* screen = window();
    closeWaitingScreen();
    ZelvoPageController::clearPages();
    if (loginDialog_) {
        loginDialog_->finish();
    }
    QCoro::connect(ZelvoDialog::error(screen, result), screen, [](auto&&) {});
}

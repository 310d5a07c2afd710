#include "dashboard/unlock/unlock_dialog.h"

#include "app/app_context.h"
#include "controls/zelvo_button.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/growing_panel.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "settings/hub/setting_page.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

UnlockDialog::UnlockDialog(AppContext& access, QWidget* over)
    : QObject(over), access_(access), over_(over), password_(StateCell<QString>::of(QString())) {}

void UnlockDialog::open() {
    if (dialog_) {
        return;
    }
    password_->set(QString());
    auto* panel = new GrowingPanel(8);
    panel->setObjectName(QStringLiteral("unlockDialog"));
    panel->setFixedSize(size);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(access_.stringTable().get(QStringLiteral("passwd")), panel);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(ZelvoStyle::std));
    ZelvoTextInput::Options options;
    options.autoFocus = true;
    options.password = true;
    options.hintText = QStringLiteral("passwd");
    options.width = 300;
    auto* input = new ZelvoTextInput(password_, options, panel);
    row->addWidget(label);
    row->addWidget(input);
    column->addLayout(row);
    ZelvoButton::Options button;
    button.color = ZelvoColors::active;
    button.labelStyle = ZelvoStyle::buttonLabel;
    button.padding = QMargins(6, 6, 6, 6);
    button.margin = QMargins(64, 4, 64, 0);
    const auto confirm = [this] { QCoro::connect(unlock(), this, [] {}); };
    column->addWidget(new ZelvoButton(QStringLiteral("done"), confirm, button, panel));
    connect(input->lineEdit(), &QLineEdit::returnPressed, this, confirm);
    dialog_ = ModalOverlay::open(over_, panel, ModalOverlay::Options{});
    if (dialog_) {
        panel->growIn();
    }
}

QCoro::Task<> UnlockDialog::unlock() {
    if (unlocking_) {
        co_return;
    }
    unlocking_ = true;
    const QPointer<UnlockDialog> self(this);
    const QString typed = password_->value();
    const std::optional<QString> stored = co_await access_.localSettings().unlockPassword();
    if (!self) {
        co_return;
    }
    unlocking_ = false;
    if (dialog_) {
        dialog_->finish();
    }
    // Nothing stored never matches, and an empty field never opens the
    // settings, not even when the stored password is empty.
    if (!stored || typed.isEmpty() || typed != *stored) {
        co_return;
    }
    ZelvoPageController::popPage();
    if (ZelvoNavigator* navigator = ZelvoNavigator::of(over_)) {
        navigator->pushReplacement(new SettingPage(access_));
    }
}

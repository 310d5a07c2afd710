/*
 * Shows the maker's logo, with the owner's beside it when one is stored, and leads from a long
 * press on the maker's logo to the settings. build runs at construction and whenever the logo cell
 * changes, and lays the row out again only for a new logo text. The long press opens a password
 * dialog whose input writes into password_; the button and the return key both start unlock, which
 * compares that value with the stored password and changes pages on a match. The maker's button
 * lives as long as the widget, while the owner's logo and the divider are made anew.
 */
#include "dashboard/display_logo.h"

#include "controls/zelvo_button.h"
#include "controls/zelvo_text_input.h"
#include "dashboard/maker_logo_button.h"
#include "dialogs/growing_panel.h"
#include "dialogs/modal_overlay.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "settings/setting_page.h"
#include "state/cell_names.h"
#include "state/global_access.h"
#include "style/bounded_image.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"
#include "tiles/tile_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The owner's logo, decoded at the size it is drawn, with rounded corners.
class OwnerLogo : public QWidget {
public:
    OwnerLogo(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {}

protected:
    // The image carries its device pixel ratio, so its logical size is used: 204 by 96 pixels at
    // ratio 2 are drawn as 102 by 48. The clip follows the centred image, not the widget, so the
    // corners are round even where the image does not fill its box.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF drawn = image_.deviceIndependentSize();
        const QRectF target(
            QPointF(rect().center()) - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        QPainterPath clip;
        clip.addRoundedRect(target, 8, 8);
        painter.setClipPath(clip);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

} // namespace

DisplayLogo::DisplayLogo(GlobalAccess& access, QSize screen, QWidget* parent)
    : QWidget(parent), access_(access), screen_(screen), row_(new QHBoxLayout(this)),
      maker_(new MakerLogoButton(this)), password_(StateCell<QString>::of(QString())) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    connect(maker_, &MakerLogoButton::longPressed, this, &DisplayLogo::displayPasswordDialog);
    // Also before the first load, which may come later (a display started offline).
    access_.valueCell<QString>(QString(CellName::logo))->watch(this, [this] { build(); });
    build();
}

void DisplayLogo::build() {
    const auto cell = access_.getProvider<QString>(QString(CellName::logo));
    const QString text = cell ? cell->value() : QString();
    // built_ tells the first run from an unchanged text; without it a display with no logo could
    // return here before the maker's button ever got into the row.
    if (built_ && text == logoText_) {
        return;
    }
    built_ = true;
    logoText_ = text;
    // On a screen of 1280 by 800 this is 102 by 48 logical pixels.
    const QSize box(int(screen_.width() * 0.08), int(screen_.height() * 0.06));
    // Decoded once at the size drawn: nothing larger is kept, nothing is
    // scaled on a paint.
    const qreal ratio = devicePixelRatioF();
    ownerLogo_ = BoundedImage::fromBase64(text, box * ratio);
    ownerLogo_.setDevicePixelRatio(ratio);
    // Deleting the widgets also takes them out of the layout. The pointers are cleared at once
    // because the path without an owner's logo returns before setting them, and the next build
    // deletes them again.
    delete owner_;
    delete divider_;
    owner_ = nullptr;
    divider_ = nullptr;
    while (row_->count() > 0) {
        // takeAt hands over the layout item, and deleting that leaves its widget alone, so the
        // maker's button survives to be added again.
        delete row_->takeAt(0);
    }
    const int logoHeight = int(screen_.height() * 0.06);
    if (ownerLogo_.isNull()) {
        // Lifts the fixed width that an earlier build with an owner's logo may have set; otherwise
        // the button would stay small when it is alone in the row.
        maker_->setMinimumWidth(0);
        maker_->setMaximumWidth(QWIDGETSIZE_MAX);
        maker_->setFixedHeight(logoHeight);
        row_->addWidget(maker_);
        return;
    }
    owner_ = new OwnerLogo(ownerLogo_, this);
    owner_->setFixedSize(box);
    divider_ = TileParts::divider(Qt::Vertical, this);
    divider_->setFixedHeight(logoHeight);
    maker_->setFixedSize(box);
    // The weights 1, 2, 1, 1, 1, 2, 1 are the same on both sides, which keeps the divider in the
    // middle.
    row_->addStretch(1);
    row_->addWidget(owner_, 2, Qt::AlignCenter);
    row_->addStretch(1);
    row_->addWidget(divider_, 1, Qt::AlignCenter);
    row_->addStretch(1);
    row_->addWidget(maker_, 2, Qt::AlignCenter);
    row_->addStretch(1);
}

void DisplayLogo::displayPasswordDialog() {
    // One dialog at a time: another long press while it is open does nothing.
    if (dialog_) {
        return;
    }
    // The cell outlives the dialog, so it is emptied here or the field would open with the
    // previous entry.
    password_->set(QString());
    auto* panel = new GrowingPanel(8);
    panel->setObjectName(QStringLiteral("unlockDialog"));
    panel->setFixedSize(unlockDialogSize);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(access_.getWord(QStringLiteral("passwd")), panel);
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
    // Shared by the button and the return key; unlock itself drops a second call while the first
    // is waiting.
    const auto confirm = [this] { QCoro::connect(unlock(), this, [] {}); };
    column->addWidget(new ZelvoButton(QStringLiteral("done"), confirm, button, panel));
    connect(input->lineEdit(), &QLineEdit::returnPressed, this, confirm);
    ModalOverlay::Options overlay;
    dialog_ = ModalOverlay::open(this, panel, overlay);
    if (dialog_) {
        panel->growIn();
    }
}

QCoro::Task<> DisplayLogo::unlock() {
    if (unlocking_) {
        co_return;
    }
    unlocking_ = true;
    // The widget may be destroyed while the stored password is being read, so no member may be
    // touched after the wait until this pointer has been checked.
    const QPointer<DisplayLogo> self(this);
    // Copied before the wait, so that typing on in the open dialog cannot change what is compared.
    const QString typed = password_->value();
    const std::optional<QString> stored = co_await access_.localSettings().unlockPassword();
    if (!self) {
        co_return;
    }
    unlocking_ = false;
    // The dialog closes whatever the outcome; after a wrong entry a new long press is needed.
    if (dialog_) {
        dialog_->finish();
    }
    // Nothing stored never matches, and an empty field never opens the
    // settings, not even when the stored password is empty.
    if (!stored || typed.isEmpty() || typed != *stored) {
        co_return;
    }
    // The pop comes first, so that the settings replace the page beneath the one on top;
    // DashboardPage pushes its live tiles as a page of their own.
    ZelvoPageController::popPage();
    // The settings page is created only once a navigator is there to take it.
    if (ZelvoNavigator* navigator = ZelvoNavigator::of(this)) {
        navigator->pushReplacement(new SettingPage);
    }
}

/*
 * Lays out the maker's logo alone or beside the owner's, and does so again when the text in the
 * logo cell changes. That text is decoded into a picture, and whether this yields one decides
 * between the two layouts. The maker's button is made once and stays, while the owner's picture
 * and the divider are deleted and made anew with each new text. A long press on the button opens
 * the unlock dialog.
 */
#include "dashboard/footer/display_logo.h"

#include "app/app_context.h"
#include "dashboard/unlock/maker_logo_button.h"
#include "dashboard/unlock/unlock_dialog.h"
#include "state/cell_names.h"
#include "style/bounded_image.h"
#include "tiles/parts/tile_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The owner's logo, decoded at the size it is drawn, with rounded corners.
class OwnerLogo : public QWidget {
public:
    OwnerLogo(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {}

protected:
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

DisplayLogo::DisplayLogo(AppContext& access, QSize screen, QWidget* parent)
    : QWidget(parent), access_(access), screen_(screen), row_(new QHBoxLayout(this)),
      maker_(new MakerLogoButton(this)), unlock_(new UnlockDialog(access, this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    connect(maker_, &MakerLogoButton::longPressed, unlock_, &UnlockDialog::open);
    // Also before the first load, which may come later (a display started offline).
    access_.cells().valueCell<QString>(QString(CellName::logo))->watch(this, [this] { build(); });
    build();
}

void DisplayLogo::build() {
    const auto cell = access_.cells().find<QString>(QString(CellName::logo));
    const QString text = cell ? cell->value() : QString();
    // logoText_ starts empty, so without built_ a first run with no logo would return here and the
    // maker's button would not get into the row.
    if (built_ && text == logoText_) {
        return;
    }
    built_ = true;
    logoText_ = text;
    const QSize box(int(screen_.width() * 0.08), int(screen_.height() * 0.06));
    // Decoded once at the size drawn: nothing larger is kept, nothing is
    // scaled on a paint.
    const qreal ratio = devicePixelRatioF();
    // The box is in device independent pixels: a 1920 by 1080 screen gives 153 by 64, decoded
    // within 306 by 128 pixels at ratio 2.
    ownerLogo_ = BoundedImage::fromBase64(text, box * ratio);
    ownerLogo_.setDevicePixelRatio(ratio);
    delete owner_;
    delete divider_;
    owner_ = nullptr;
    divider_ = nullptr;
    // takeAt() hands over the layout item, not its widget: deleting it drops stretches and places,
    // while maker_ lives on and is added again below.
    while (row_->count() > 0) {
        delete row_->takeAt(0);
    }
    const int logoHeight = int(screen_.height() * 0.06);
    if (ownerLogo_.isNull()) {
        // Lifts the fixed width that an earlier build with an owner's logo has set on the button.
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
    row_->addStretch(1);
    row_->addWidget(owner_, 2, Qt::AlignCenter);
    row_->addStretch(1);
    row_->addWidget(divider_, 1, Qt::AlignCenter);
    row_->addStretch(1);
    row_->addWidget(maker_, 2, Qt::AlignCenter);
    row_->addStretch(1);
}

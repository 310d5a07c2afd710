/*
 * Shows a pattern as a clickable card by placing a pattern maker in select mode inside a button.
 * The maker draws the boxes, while paintEvent() draws the card behind them from the selected and
 * hover state.
 */
#include "settings/layout/pattern_preview.h"

#include "style/zelvo_colors.h"
#include "tiles/layout/layout_pattern_maker.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal cornerRadius = 10;
constexpr int inset = 12;
} // namespace

PatternPreview::PatternPreview(QString pattern, int width, QWidget* parent)
    : QAbstractButton(parent), pattern_(std::move(pattern)) {
    setObjectName(pattern_);
    // Integer division rounds the height down: width 421 gives 842 / 3 = 280.
    setFixedSize(width, width * 2 / 3);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    LayoutPatternMaker::Options options;
    options.patternName = pattern_;
    maker_ = new LayoutPatternMaker(TileDisplay::select, options);
    // Lets clicks on the boxes fall through to the card, which would otherwise miss them.
    maker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->addWidget(maker_);
}

void PatternPreview::setSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    update();
}

void PatternPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the outline, so the 4 pixel border needs 2 pixels of inset to stay
    // inside the widget.
    const qreal half = borderWidth / 2.0;
    const QRectF card = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::white));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
    if (!selected_ && !underMouse()) {
        return;
    }
    // Selection wins over hover. Both tints are translucent and rely on the white card painted
    // first.
    const qreal fill = selected_ ? selectedFill : hoverFill;
    const qreal border = selected_ ? 1.0 : hoverBorder;
    painter.setBrush(ZelvoColors::withOpacity(ZelvoColors::active, fill));
    painter.setPen(QPen(ZelvoColors::withOpacity(ZelvoColors::active, border), borderWidth));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

#include "dashboard/footer/bottom_display.h"

#include "dashboard/footer/display_logo.h"
#include "dashboard/footer/display_tips.h"
#include "tiles/parts/tile_parts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QMargins blockMargins{14, 14, 6, 20};
constexpr qreal glowRadius = 20;

} // namespace

BottomDisplay::BottomDisplay(AppContext& access, QSize screen, QWidget* parent)
    : QWidget(parent), tips_(new DisplayTips(access, this)),
      logo_(new DisplayLogo(access, screen, this)) {
    const int block = int(screen.height() * 0.28) + 110;
    setFixedHeight(
        std::max(int(screen.height() * 0.45), block + blockMargins.top() + blockMargins.bottom()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(blockMargins);
    column->setSpacing(8);
    column->addStretch(1);
    tips_->setFixedHeight(block - logo_->sizeHint().height() - 2 * column->spacing() - 1);
    column->addWidget(tips_);
    column->addWidget(TileParts::divider(Qt::Horizontal, this));
    column->addWidget(logo_);
}

void BottomDisplay::paintEvent(QPaintEvent*) {
    // The glow changes only from top to bottom, and its shape only at the two
    // bottom corners: it is drawn once per height into a piece as wide as the
    // corners and one column between them, and that column is stretched
    // across the middle.
    QPainter painter(this);
    const int corner = int(glowRadius);
    const int pieceWidth = 2 * corner + 1;
    if (width() <= pieceWidth) {
        paintGlow(painter, size());
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (glow_.size() != QSize(pieceWidth, height()) * ratio) {
        glow_ = QPixmap(QSize(pieceWidth, height()) * ratio);
        glow_.setDevicePixelRatio(ratio);
        glow_.fill(Qt::transparent);
        QPainter drawing(&glow_);
        paintGlow(drawing, QSize(pieceWidth, height()));
    }
    const qreal high = height();
    painter.drawPixmap(QRectF(0, 0, corner, high), glow_,
                       QRectF(0, 0, corner * ratio, high * ratio));
    painter.drawPixmap(QRectF(corner, 0, width() - 2 * corner, high), glow_,
                       QRectF(corner * ratio, 0, ratio, high * ratio));
    painter.drawPixmap(QRectF(width() - corner, 0, corner, high), glow_,
                       QRectF((corner + 1) * ratio, 0, corner * ratio, high * ratio));
}

void BottomDisplay::paintGlow(QPainter& painter, QSize size) {
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient glow(QPointF(0, size.height()), QPointF(0, 0));
    glow.setColorAt(0, QColor(255, 255, 255));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // Rounded at the bottom only: the top fades out anyway.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(), size), glowRadius, glowRadius);
    shape.addRect(QRectF(0, 0, size.width(), size.height() - glowRadius));
    painter.fillPath(shape.simplified(), glow);
}

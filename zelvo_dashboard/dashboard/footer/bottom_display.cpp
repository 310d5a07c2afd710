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
    // Every tips slide repaints the glow behind it: drawn once per size.
    const qreal ratio = devicePixelRatioF();
    if (glow_.size() != size() * ratio) {
        glow_ = QPixmap(size() * ratio);
        glow_.setDevicePixelRatio(ratio);
        glow_.fill(Qt::transparent);
        QPainter drawing(&glow_);
        paintGlow(drawing);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, glow_);
}

void BottomDisplay::paintGlow(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient glow(QPointF(0, height()), QPointF(0, 0));
    glow.setColorAt(0, QColor(255, 255, 255));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // Rounded at the bottom only: the top fades out anyway.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), glowRadius, glowRadius);
    shape.addRect(QRectF(0, 0, width(), height() - glowRadius));
    painter.fillPath(shape.simplified(), glow);
}

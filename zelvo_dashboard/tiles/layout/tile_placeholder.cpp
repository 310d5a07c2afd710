/*
 * Paints a rounded box with the tile's position number in its centre.
 */
#include "tiles/layout/tile_placeholder.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr qreal radius = 4;
}

TilePlaceholder::TilePlaceholder(int position, QWidget* parent)
    : QWidget(parent), position_(position) {
    // Clicks and hovering pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TilePlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ZelvoColors::inactive), 1));
    painter.setBrush(QColor::fromRgba(ZelvoColors::lightGray));
    // The inset of half a pixel keeps the one-pixel outline wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The number scales with the box, so thumbnails and full tiles both read.
    const int size = std::clamp(std::min(width(), height()) / 3, 8, 48);
    // A box of 120 by 90 gets size 30; a shorter side below 24 stays at 8 and one above 144 at 48.
    painter.setFont(ZelvoStyle::font(ZelvoStyle::tileTitle.withSize(size)));
    painter.setPen(QColor::fromRgba(ZelvoColors::fontGray));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(position_));
}

/*
 * Paints the gauge's face in two passes: first the ring, clipped to its upper half, then the title
 * and status word in the middle. The clip is undone between the passes, because the word may reach
 * below the middle line. The text's place follows from the square and the font heights, not from
 * the ring.
 */
#include "tiles/air_quality/air_quality_meter_background.h"

#include "style/zelvo_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal gapAbove = 15;
constexpr qreal titleLineHeight = 1.1;

// A long word in some languages would run over the ring: it gets smaller.
QFont fitted(QFont font, const QString& text, qreal width) {
    // Shrinks a pixel at a time and stops at 10, where the text may still be wider than asked.
    while (font.pixelSize() > 10 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

} // namespace

AirQualityMeterBackground::AirQualityMeterBackground(QList<AirQualityArcPainter::Segment> segments,
                                                     qreal radius, qreal strokeWidth, Centre centre)
    : segments_(std::move(segments)), radius_(radius), strokeWidth_(strokeWidth),
      centre_(std::move(centre)) {}

void AirQualityMeterBackground::paint(QPainter& painter, const QRectF& square) const {
    const QPointF middle = square.center();
    const QRectF circle(middle.x() - radius_, middle.y() - radius_, 2 * radius_, 2 * radius_);
    painter.save();
    // The lower half of the face is cut off.
    painter.setClipRect(QRectF(square.left() - strokeWidth_, square.top() - strokeWidth_,
                               square.width() + 2 * strokeWidth_,
                               middle.y() - square.top() + strokeWidth_),
                        Qt::IntersectClip);
    AirQualityArcPainter(segments_, strokeWidth_).paint(painter, circle);
    painter.restore();
    paintCentre(painter, square);
}

void AirQualityMeterBackground::paintCentre(QPainter& painter, const QRectF& square) const {
    const QFont titleFont = ZelvoStyle::font({static_cast<int>(titleSize), QFont::DemiBold});
    const qreal titleHeight = titleSize * titleLineHeight;
    const QFont wordFont = fitted(ZelvoStyle::font({static_cast<int>(wordSize), QFont::Bold}),
                                  centre_.word, 2 * (radius_ - strokeWidth_));
    const qreal wordHeight = QFontMetricsF(wordFont).height();
    const qreal height = gapAbove + titleHeight + wordHeight;
    const QRectF room(square.left(), square.top(), square.width(),
                      std::max<qreal>(0, square.height() - spaceBelow));
    // The block, with the gap above it, is centred in the room left over spaceBelow, and the title
    // starts after the gap. With the square from 14 to 326 the room's centre is at 120; a word 54
    // high makes the block 102 high and puts the title at 84.
    const qreal top = room.center().y() - height / 2 + gapAbove;

    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont);
    painter.setPen(ZelvoStyle::colour(ZelvoStyle::std));
    painter.drawText(QRectF(square.left(), top, square.width(), titleHeight), Qt::AlignCenter,
                     centre_.title);
    painter.setFont(wordFont);
    painter.setPen(centre_.colour);
    painter.drawText(QRectF(square.left(), top + titleHeight, square.width(), wordHeight),
                     Qt::AlignCenter, centre_.word);
    painter.restore();
}

/*
 * Chooses colour, word and pointer angle from one position between 0 and 1, then paints the face
 * and the pointer over it. The constructor fixes the status index once, and colour and word both
 * come from it, so they agree. Without a position there is no index: the hint colour and the
 * no-data word are used and the pointer is left out.
 */
#include "tiles/air_quality/air_quality_meter_handler.h"

#include "style/words.h"
#include "style/zelvo_colors.h"
#include "tiles/air_quality/air_quality_meter_background.h"
#include "tiles/air_quality/air_quality_pointer.h"
#include "tiles/air_quality/air_quality_rating.h"

#include <QPainter>

#include <array>

namespace {

// Both tables are read with the status index, so their order must stay good, moderate, poor.
constexpr std::array<QRgb, 3> colours{AirQualityMeterHandler::goodColour,
                                      AirQualityMeterHandler::moderateColour,
                                      AirQualityMeterHandler::poorColour};
constexpr std::array<QLatin1StringView, 3> words{AirQualityRating::good, AirQualityRating::moderate,
                                                 AirQualityRating::poor};

} // namespace

AirQualityMeterHandler::AirQualityMeterHandler(std::optional<qreal> v) : v_(v) {
    if (v_) {
        index_ = *v_ >= 0.666 ? 2 : *v_ >= 0.333 ? 1 : 0;
    }
}

QColor AirQualityMeterHandler::statusColour() const {
    return QColor::fromRgba(index_ ? colours[*index_] : ZelvoColors::hint);
}

QString AirQualityMeterHandler::statusWord() const {
    return QString(index_ ? words[*index_] : AirQualityRating::noData);
}

QList<AirQualityArcPainter::Segment> AirQualityMeterHandler::segments() {
    // The sizes add up to 100; the transparent rest takes up the lower half of the turn.
    return {{goodColour, 16.8},
            {moderateColour, 16.8},
            {poorColour, 16.8},
            {ZelvoColors::Std::transparent, 49.6}};
}

qreal AirQualityMeterHandler::pointerAngle(qreal v) {
    // (355.5 v - 87.5) / 360 of half a turn.
    return (355.5 * v - 87.5) / 2;
}

void AirQualityMeterHandler::paint(QPainter& painter) const {
    const QRectF face(faceInset, faceInset, side - 2 * faceInset, side - 2 * faceInset);
    AirQualityMeterBackground(segments(), radius, strokeWidth,
                              {word(QStringLiteral("IAQ")), word(statusWord()), statusColour()})
        .paint(painter, face);
    if (v_) {
        paintPointer(painter);
    }
}

void AirQualityMeterHandler::paintPointer(QPainter& painter) const {
    painter.save();
    painter.translate(side / 2, side / 2);
    painter.rotate(pointerAngle(*v_));
    painter.translate(-side / 2, -side / 2);
    // Turned to point at the centre, and moved a little towards it.
    painter.translate(-7, 7);
    // Turns the triangle about its box's centre, which the shift above brought from (42.5, 30) to
    // (35.5, 37), near the area's diagonal. The apex, up at first, then points down right to the
    // centre.
    painter.translate(pointerOffset.x() + pointerWidth / 2, pointerOffset.y() + pointerHeight / 2);
    painter.rotate(135);
    painter.translate(-pointerWidth / 2, -pointerHeight / 2);
    AirQualityPointer(statusColour()).paint(painter, QSizeF(pointerWidth, pointerHeight));
    painter.restore();
}

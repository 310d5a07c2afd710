/*
 * Paints a donut in layers: full sectors to the centre, a white disc that turns them into a ring,
 * then the percentage texts. The shares are percentages, and slices and texts each walk them from
 * the top with the same angle steps, so both loops must skip the same entries. centerLayout()
 * measures and places the hole's texts without painting, and drawCenter() paints what it returns.
 */
#include "charts/zelvo_pie_chart.h"

#include "charts/chart_format.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QString totalKey = QStringLiteral("total");
constexpr qreal rimInset = 5; // between a percentage text and the ring's outer edge

} // namespace

ZelvoPieChart::ZelvoPieChart(const ChartData& data) : data_(data) {}

QRectF ZelvoPieChart::outerSquare(QSizeF size) {
    // An area of 300 by 200 gives a square of side 200 whose left edge is at 50.
    const qreal side = qMin(size.width(), size.height());
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

QRectF ZelvoPieChart::holeSquare(QSizeF size) const {
    const qreal ring = data_.ringWidth;
    return outerSquare(size).adjusted(ring, ring, -ring, -ring);
}

void ZelvoPieChart::paint(QPainter& painter, QSizeF size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawPieChart(painter, outerSquare(size));
    // The disc has to follow the sectors, which reach the centre; without it the chart is a full
    // pie.
    if (data_.showCenter) {
        drawCenter(painter, size);
    }
    if (!data_.hidePercentages) {
        putPercentage(painter, size, qMin(size.width(), size.height()));
    }
    painter.restore();
}

void ZelvoPieChart::drawPieChart(QPainter& painter, const QRectF& outer) const {
    painter.setPen(Qt::NoPen);
    qreal angle = -90; // clockwise from three o'clock, as the screen's y runs down
    for (const auto& [key, share] : data_.percentages) {
        // A share that is not finite takes no angle, so the slices after it keep their places.
        // putPercentage() skips it likewise.
        if (!std::isfinite(share)) {
            continue;
        }
        const QRgb base = data_.colorOf(key, ZelvoColors::Std::white);
        // One percent is 3.6 degrees: a first share of 25 sweeps 90, from the top to three
        // o'clock.
        const qreal sweep = share * 3.6;
        QPainterPath sector(outer.center());
        sector.arcTo(outer, -angle, -sweep); // the path counts angles anticlockwise
        sector.closeSubpath();
        painter.fillPath(sector, data_.isDimmed(key) ? ZelvoColors::withOpacity(base, 0.4)
                                                     : QColor::fromRgba(base));
        angle += sweep;
    }
}

std::optional<QString> ZelvoPieChart::centerValueText() const {
    std::optional<double> value = data_.pieTotal;
    // With ofTotal the total is ignored and the last share whose key is not "total" is taken. If
    // there is none, the hole shows only its caption.
    if (data_.ofTotal) {
        value.reset();
        for (const auto& [key, share] : data_.percentages) {
            if (key != totalKey) {
                value = share;
            }
        }
    }
    if (!value) {
        return std::nullopt;
    }
    return ChartFormat::number(*value, 1);
}

std::optional<ZelvoPieChart::CenterLayout> ZelvoPieChart::centerLayout(QSizeF size) const {
    // The hole's measures scale with its diameter: a side of 200 with a ring of 30 gives d = 140,
    // so the caption's size is 14 and its top lies 14 below the centre. A ring that fills the
    // chart leaves no layout.
    const qreal d = qMin(size.width(), size.height()) - 2 * data_.ringWidth;
    if (!data_.showCenterValue || d <= 0) {
        return std::nullopt;
    }
    const qreal cx = size.width() / 2;
    const qreal cy = size.height() / 2;
    const qreal g = 0.02 * d;

    ChartText caption(data_.centerCaption, d / 10, QColor::fromRgba(data_.labelColor), 500);
    const QPointF captionAt(cx - caption.width() / 2, cy + 0.1 * d);
    CenterLayout layout{d, {caption, captionAt}, std::nullopt, std::nullopt, std::nullopt};
    // An empty caption would leave a lone tinted dot.
    if (data_.captionPill && !data_.centerCaption.isEmpty()) {
        const qreal h = caption.height();
        // Half the caption's height is added at each end: a caption of 60 by 16 gets a pill 76
        // wide.
        layout.pill = QRectF(captionAt.x() - h / 2, captionAt.y(), caption.width() + h, h + g);
    }

    const std::optional<QString> valueText = centerValueText();
    if (!valueText) {
        return layout;
    }
    // A longer number gets a smaller font so that it fits the hole: with d = 140, four characters
    // get size 35. A share gets d / 3.5 = 40 whatever its length. The lower bound of 1 avoids a
    // division by zero for an empty text.
    const qreal valueSize = data_.ofTotal ? d / 3.5 : d / qMax<qsizetype>(1, valueText->size());
    ChartText value(*valueText, valueSize, QColor::fromRgba(ZelvoColors::Std::black), 700);
    const QPointF valueAt(cx - value.width() / 2, cy - value.height() + 0.05 * d);
    layout.value = CenterText{value, valueAt};
    if (!data_.unit.isEmpty()) {
        ChartText unit(data_.unit, valueSize / 2, QColor::fromRgba(ZelvoColors::Std::black));
        // The unit stands 2 to the right of the value at half its size, its bottom just under the
        // centre line.
        layout.unit =
            CenterText{unit, QPointF(valueAt.x() + value.width() + 2, cy - unit.height() + g)};
    }
    return layout;
}

void ZelvoPieChart::drawCenter(QPainter& painter, QSizeF size) const {
    const QRectF hole = holeSquare(size);
    if (hole.width() <= 0) {
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::Std::white));
    painter.drawEllipse(hole);

    const std::optional<CenterLayout> layout = centerLayout(size);
    if (!layout) {
        return;
    }
    if (layout->pill) {
        // Corners of the caption's height, shrunk to fit: round ends.
        const QRectF pill = *layout->pill;
        const qreal radius =
            qMin(layout->caption.text.height(), qMin(pill.width(), pill.height()) / 2);
        // The tint goes down before the caption, which would otherwise be covered by it.
        painter.setBrush(ZelvoColors::withOpacity(data_.labelColor, 0.2));
        painter.drawRoundedRect(pill, radius, radius);
    }
    layout->caption.text.paint(painter, layout->caption.topLeft);
    if (layout->value) {
        layout->value->text.paint(painter, layout->value->topLeft);
    }
    if (layout->unit) {
        layout->unit->text.paint(painter, layout->unit->topLeft);
    }
}

ZelvoPieChart::Placement ZelvoPieChart::percentagePlacement(qreal midAngle, qreal side,
                                                            QSizeF textSize) {
    // Turning the frame by the slice's middle angle makes its x axis point outwards. With side 200
    // and a text 40 wide, the text starts at 100 - 40 - 5 = 55 on the right half. On the left half
    // the extra 180 degrees put the slice on the negative x side, and the text starts at -95.
    if (midAngle <= 90 || midAngle >= 270) {
        return {midAngle, QPointF(side / 2 - textSize.width() - rimInset, -textSize.height() / 2)};
    }
    return {midAngle + 180, QPointF(-side / 2 + rimInset, -textSize.height() / 2)};
}

void ZelvoPieChart::putPercentage(QPainter& painter, QSizeF size, qreal side) const {
    if (data_.fontSize <= 0) {
        return; // the texts and their outlines would be transparent
    }
    painter.save();
    painter.translate(size.width() / 2, size.height() / 2);
    qreal angle = -90;
    for (const auto& [key, share] : data_.percentages) {
        if (!std::isfinite(share)) {
            continue;
        }
        const QColor colour = data_.isDimmed(key)
                                  ? ZelvoColors::withOpacity(ZelvoColors::Std::black, 0.6)
                                  : QColor::fromRgba(ZelvoColors::Std::black);
        const ChartText text(ChartFormat::number(share, 1) + QLatin1Char('%'), data_.fontSize,
                             colour);
        // Half the slice's sweep, 1.8 degrees per percent, leads to its middle: a first share of
        // 50 has it at -90 + 90 = 0.
        const Placement place = percentagePlacement(angle + share * 1.8, side, text.size());
        // Each rotation is undone before the next, so angles are measured from the unturned frame
        // and do not add up.
        painter.save();
        painter.rotate(place.rotation);
        // The white outline goes under the text and keeps it legible on any slice colour.
        text.paintOutline(painter, place.topLeft, QColor::fromRgba(ZelvoColors::Std::white), 3);
        text.paint(painter, place.topLeft);
        painter.restore();
        angle += share * 3.6;
    }
    painter.restore();
}

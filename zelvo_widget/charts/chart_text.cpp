/*
 * Splits and measures a text once in the constructor, then draws it from the stored lines, widths
 * and font metrics. paint() and paintOutline() compute the same position for each line, so an
 * outline drawn first at the same corner lies exactly under the glyphs.
 */
#include "charts/chart_text.h"

#include "style/zelvo_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

ChartText::ChartText(const QString& text, qreal pixelSize, QColor colour, int weight, int maxLines)
    : text_(text), pixelSize_(pixelSize), font_(font(pixelSize, weight)), colour_(colour) {
    lines_ = text.split(QLatin1Char('\n'));
    // A maxLines of 0 or less sets no limit. Lines beyond the limit are dropped without a mark,
    // while text() still returns everything.
    if (maxLines > 0 && lines_.size() > maxLines) {
        lines_.resize(maxLines);
    }
    // Pixel-sized fonts measure the same on every device.
    const QFontMetricsF metrics(font_);
    lineHeight_ = metrics.height();
    ascent_ = metrics.ascent();
    qreal widest = 0;
    for (const QString& line : std::as_const(lines_)) {
        const qreal width = metrics.horizontalAdvance(line);
        lineWidths_.append(width);
        widest = qMax(widest, width);
    }
    // An empty text still counts as one line, so it has a height but no width.
    size_ = QSizeF(widest, lineHeight_ * lines_.size());
}

QFont ChartText::font(qreal pixelSize, int weight) {
    QFont result{QString(ZelvoStyle::fontFamily)};
    result.setPixelSize(qMax(1, qRound(pixelSize)));
    result.setWeight(static_cast<QFont::Weight>(weight));
    return result;
}

qreal ChartText::lineLeft(int line) const {
    return (size_.width() - lineWidths_[line]) / 2;
}

void ChartText::paint(QPainter& painter, QPointF topLeft) const {
    if (colour_.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setFont(font_);
    painter.setPen(colour_);
    for (int line = 0; line < lines_.size(); ++line) {
        // drawText() takes the baseline, not the top, hence the added ascent.
        painter.drawText(topLeft + QPointF(lineLeft(line), line * lineHeight_ + ascent_),
                         lines_[line]);
    }
    painter.restore();
}

void ChartText::paintOutline(QPainter& painter, QPointF topLeft, const QColor& colour,
                             qreal strokeWidth) const {
    if (colour.alpha() == 0) {
        return;
    }
    QPainterPath glyphs;
    for (int line = 0; line < lines_.size(); ++line) {
        glyphs.addText(topLeft + QPointF(lineLeft(line), line * lineHeight_ + ascent_), font_,
                       lines_[line]);
    }
    QPen pen(colour, strokeWidth);
    // Round joins keep sharp glyph corners from growing spikes.
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(glyphs, pen);
}

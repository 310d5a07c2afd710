/*
 * Wraps a text to a limited number of lines and paints them as one block. The private lines()
 * decides the wrapping for both heightForWidth() and paintEvent(), so the measured height and the
 * drawn lines agree at the same width. No result is kept, so each call lays the text out again.
 */
#include "controls/lines_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

LinesLabel::LinesLabel(QString text, QFont font, QColor colour, int maxLines,
                       Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), font_(std::move(font)), colour_(colour),
      maxLines_(std::max(1, maxLines)), alignment_(alignment) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LinesLabel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // New text can need another number of lines, so the parent layout has to ask for the size
    // again; update() alone would repaint at the old size.
    updateGeometry();
    update();
}

QStringList LinesLabel::lines(int width) const {
    QStringList result;
    if (text_.isEmpty() || width <= 0) {
        return result;
    }
    QTextLayout layout(text_, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With maxLines_ at 3 this holds on the third pass, when two lines are stored; at 1 it
        // holds on the first. A rest that fits the width comes back from elidedText() without an
        // ellipsis.
        if (result.size() == maxLines_ - 1) {
            // The last line takes the rest of the text, cut to the width.
            const QString rest = text_.mid(line.textStart()).simplified();
            result.append(QFontMetricsF(font_).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        result.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

QSize LinesLabel::sizeHint() const {
    const QFontMetricsF metrics(font_);
    // Rounding up keeps the hint from being a fraction too narrow for the text on one line.
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text_)));
    return {width, heightForWidth(width)};
}

QSize LinesLabel::minimumSizeHint() const {
    // A minimum width of 0 lets a layout squeeze the label, which then wraps or elides; one line
    // of height stays.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font_).height()))};
}

int LinesLabel::heightForWidth(int width) const {
    // Empty text or a width of 0 gives no lines, but still counts as one, so the label does not
    // collapse.
    const qsizetype count = std::max<qsizetype>(1, lines(width).size());
    return static_cast<int>(std::ceil(QFontMetricsF(font_).lineSpacing() * count));
}

void LinesLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(colour_);
    const QStringList drawn = lines(width());
    // At height 60, two lines with a spacing of 20 start at 10. Lines that need more than the
    // height start at 0 and are cut off at the bottom.
    const qreal spacing = QFontMetricsF(font_).lineSpacing();
    // The block of lines sits in the middle of the height it is given.
    qreal top = std::max(0.0, (height() - spacing * drawn.size()) / 2);
    for (const QString& line : drawn) {
        painter.drawText(QRectF(0, top, width(), spacing),
                         static_cast<int>(alignment_ | Qt::AlignVCenter), line);
        top += spacing;
    }
}

#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

class QPainter;

// A laid-out text of the charts: measured once, drawn from its top left
// corner, lines centred on the widest one.
class ChartText {
public:
    ChartText(const QString& text, qreal pixelSize, QColor colour, int weight = 400,
              int maxLines = 1);

    // The kit's font at a pixel size (rounded; at least 1) and weight.
    static QFont font(qreal pixelSize, int weight = 400);

    qreal pixelSize() const { return pixelSize_; }
    qreal width() const { return size_.width(); }
    qreal height() const { return size_.height(); }
    QSizeF size() const { return size_; }
    const QString& text() const { return text_; }
    const QColor& colour() const { return colour_; }

    void paint(QPainter& painter, QPointF topLeft) const;
    // The glyphs' outline stroked in a colour, to draw under paint().
    void paintOutline(QPainter& painter, QPointF topLeft, const QColor& colour,
                      qreal strokeWidth) const;

private:
    qreal lineLeft(int line) const;

    QString text_;
    qreal pixelSize_;
    QFont font_;
    QColor colour_;
    QStringList lines_;
    QList<qreal> lineWidths_;
    qreal lineHeight_ = 0;
    qreal ascent_ = 0;
    QSizeF size_;
};

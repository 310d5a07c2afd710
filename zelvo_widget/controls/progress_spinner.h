#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// The circular progress indicator: an arc that turns and breathes.
class SpinnerPainter {
public:
    QColor colour;
    qreal strokeWidth = 4;
    qreal phase = 0; // 0..1, one full cycle

    void paint(QPainter& painter, const QRectF& rect) const;
};

// The indicator as a widget; it turns only while visible.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    ProgressSpinner(QColor colour, int diameter = 36, qreal strokeWidth = 4,
                    QWidget* parent = nullptr);

    bool isSpinning() const;
    const SpinnerPainter& painter() const { return painter_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SpinnerPainter painter_;
    QVariantAnimation* animation_;
};

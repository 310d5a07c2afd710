#pragma once

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>

class QVariantAnimation;
class QWidget;

// Touch feedback: a circle that spreads from the tap and fades, clipped to
// the control's shape. It runs only while its widget is visible.
class InkRipple : public QObject {
    Q_OBJECT
public:
    InkRipple(QWidget* widget, QColor colour);

    void start(const QPointF& origin);
    void paint(QPainter& painter, const QPainterPath& clip) const;
    bool isRunning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    QColor colour_;
    QPointF origin_;
    QVariantAnimation* animation_;
};

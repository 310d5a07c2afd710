#pragma once

#include <QWidget>

class InkRipple;

// A raised 30 × 30 circle with a control centred in it and 8 of space below;
// taps inside the circle show a white ripple. Dialogs and sheets frame their
// close buttons with it.
class FrameCircle : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 30;
    static constexpr int spaceBelow = 8;
    static constexpr int overhang = 6;

    explicit FrameCircle(QWidget* control, QWidget* parent = nullptr);

    QRectF circleRect() const;
    QWidget* control() const { return control_; }
    static void paintCircle(QPainter& painter, const QRectF& circle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    InkRipple* ripple_;
};

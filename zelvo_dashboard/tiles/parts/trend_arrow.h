#pragma once

#include <QColor>
#include <QWidget>

// A filled triangle that points down for less than before and up for more.
class TrendArrow : public QWidget {
    Q_OBJECT
public:
    explicit TrendArrow(int size, QWidget* parent = nullptr);

    void setTrend(bool down, QColor colour);
    // How far the triangle's middle sits above the bottom of an arrow of that size.
    static qreal middleFromBottom(int size) { return size * (24 - 12.5) / 24; }
    bool pointsDown() const { return down_; }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool down_ = true;
    QColor colour_;
};

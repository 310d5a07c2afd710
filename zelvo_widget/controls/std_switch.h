#pragma once

#include "state/state_cell.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QVariantAnimation;

// Paints the on/off switch: a pill track, active when on, and a round white
// knob that slides from left (off) to right (on).
class StdSwitchPainter {
public:
    qreal knob = 0; // 0: off, 1: on
    bool on = false;

    void paint(QPainter& painter, const QRectF& rect) const;
};

// An on/off switch at 70 % of the usual size in a box 22 high. It keeps its
// value in a cell of its own and calls back with each new value.
class StdSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxHeight = 22;
    static constexpr int boxWidth = 36;

    StdSwitch(std::function<void(bool)> callback, bool initial, QWidget* parent = nullptr);

    bool isOn() const { return cell_->value(); }
    void setOn(bool on);
    const std::shared_ptr<StateCell<bool>>& cell() const { return cell_; }
    const StdSwitchPainter& painter() const { return painter_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<StateCell<bool>> cell_;
    std::function<void(bool)> callback_;
    StdSwitchPainter painter_;
    QVariantAnimation* slide_;
};

#pragma once

#include "state/state_cell.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QVariantAnimation;

// Paints the two-option switch: a grey track, the active knob under one half,
// the "true" label on the left half and the "false" label on the right.
class ToggleSwitchPainter {
public:
    qreal knob = 0; // 0: under the left half, 1: under the right half
    bool value = true;
    QString trueLabel;
    QString falseLabel;

    void paint(QPainter& painter, const QRectF& rect) const;
};

// A two-option switch bound to a cell of a truth value: a tap on the left half
// writes true, on the right half false, and calls back with what it wrote.
// The knob slides in 150 ms while the switch is visible.
class ToggleSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int trackWidth = 350;
    static constexpr int trackHeight = 30;
    static constexpr int slideMs = 150;

    ToggleSwitch(std::shared_ptr<StateCell<bool>> cell, std::function<void(bool)> callback,
                 QString falseLabelKey, QString trueLabelKey, QWidget* parent = nullptr);

    qreal knobPosition() const { return painter_.knob; }
    bool isSliding() const;
    const ToggleSwitchPainter& painter() const { return painter_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    std::shared_ptr<StateCell<bool>> cell_;
    std::function<void(bool)> callback_;
    ToggleSwitchPainter painter_;
    QVariantAnimation* slide_;
};

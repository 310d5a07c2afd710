#pragma once

#include "state/state_cell.h"

#include <QWidget>

#include <memory>

class QPainter;

// Paints the 16 × 16 check box: an active border, an active fill with a
// white check when checked, white when not.
class CheckBoxPainter {
public:
    bool checked = false;
    void paint(QPainter& painter, const QRectF& rect) const;
};

// A 16 × 16 check box. A tap flips its value and writes it to its cell; with
// a cell of the page's it also follows that cell.
class CheckBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 16;

    explicit CheckBox(bool initial, std::shared_ptr<StateCell<bool>> cell = nullptr,
                      QWidget* parent = nullptr);

    bool isChecked() const { return cell_->value(); }
    void toggle();
    const std::shared_ptr<StateCell<bool>>& cell() const { return cell_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<StateCell<bool>> cell_;
};

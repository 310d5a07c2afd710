#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A plain container that paints its background with a decoration: a colour
// or a painter of its own (gradients, images).
class DecoratedBox : public QWidget {
    Q_OBJECT
public:
    using Decoration = std::function<void(QPainter&, const QRectF&)>;

    explicit DecoratedBox(QWidget* parent = nullptr);

    static Decoration colour(QColor colour);

    void setDecoration(Decoration decoration);
    const Decoration& decoration() const { return decoration_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Decoration decoration_;
};

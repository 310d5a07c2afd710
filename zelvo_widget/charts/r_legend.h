#pragma once

#include "charts/chart_types.h"

#include <QWidget>

#include <memory>
#include <optional>

// One legend entry: a coloured dot and its label. A tap highlights its key
// through the shared cell; a second tap clears it. Entries of other keys fade
// while one is highlighted.
class RLegend : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal fadedOpacity = 0.4;

    RLegend(QString key, QString label, QRgb dotColour, qreal size, QRgb textColour,
            std::shared_ptr<KeySelection> selection, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    const QString& label() const { return label_; }
    QRgb dotColour() const { return dotColour_; }
    bool isFaded() const;
    void tap();

    // The dot's box, vertically centred.
    QRectF dotRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal gap() const { return size_ / 2; }

    QString key_;
    QString label_;
    QRgb dotColour_;
    qreal size_;
    QRgb textColour_;
    std::shared_ptr<KeySelection> selection_;
    QFont font_;
    bool pressed_ = false;
};

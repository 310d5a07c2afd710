#pragma once

#include <QString>
#include <QTransform>
#include <QWidget>

#include <optional>

// The air-quality gauge of one room, drawn at a scale of its full size: a
// 340-wide half circle with the pointer on the room's status, room round it
// for the pointer and a little below.
class AirQualityMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal spaceAbove = 40;
    // The pointer stands out of the 340-wide area on the left and right.
    static constexpr qreal spaceBeside = 20;
    static constexpr qreal boxHeight = 170;
    static constexpr qreal spaceBelow = 8;

    AirQualityMeter(QString status, qreal scale, QWidget* parent = nullptr);

    // Where the pointer stands for a status; an unknown status stands on
    // "good", a room without data has no pointer.
    static std::optional<qreal> position(const QString& status);
    // The gauge's scale on a screen of that width.
    static qreal scaleFor(int screenWidth);

    // Repaints only when the status changes.
    void setStatus(const QString& status);
    const QString& status() const { return status_; }
    qreal scale() const { return scale_; }
    // Where the gauge's 340 × 340 drawing area lies in the widget.
    QTransform areaTransform() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString status_;
    qreal scale_;
};

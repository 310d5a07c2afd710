#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

// The kit's round raised icon button: a 30 × 30 face with the icon centred.
// The widget keeps room around the face for its shadows.
class ZelvoIconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int faceSize = 30;
    static constexpr int overhang = 6;
    static constexpr int iconSize = 18;

    ZelvoIconButton(QString iconPath, std::function<void()> action,
                    std::optional<QColor> iconColour = {}, QWidget* parent = nullptr);

    const QString& iconPath() const { return iconPath_; }
    QRectF faceRect() const;
    // The face as drawn now: background, or inactive at 30 % while hovered.
    QColor faceColour() const;
    bool isHovered() const { return hovered_; }

    void paintFace(QPainter& painter, const QRectF& face) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString iconPath_;
    std::function<void()> action_;
    std::optional<QColor> iconColour_;
    bool hovered_ = false;
};

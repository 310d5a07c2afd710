/*
 * Declares a tappable icon button whose look is set by a small options struct: icon width, colour,
 * and the space around it. Padding lies inside the ripple's area and margin outside it.
 */
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include <functional>
#include <optional>

class InkRipple;

// A bare icon that can be tapped: no face, a round ripple.
class StdIconButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Options {
        qreal width = 24;
        // Left unset, it is handed to the icon painter as an empty optional.
        std::optional<QColor> colour;
        QMargins margin;
        QMargins padding{8, 8, 8, 8};
    };

    StdIconButton(QString iconPath, std::function<void()> action, Options options,
                  QWidget* parent = nullptr);
    // An overload instead of a default argument: Options has member initialisers, which cannot be
    // used in a default argument while the enclosing class is incomplete.
    StdIconButton(QString iconPath, std::function<void()> action, QWidget* parent = nullptr)
        : StdIconButton(std::move(iconPath), std::move(action), Options{}, parent) {}

    const QString& iconPath() const { return iconPath_; }
    void setIconPath(const QString& path);
    const std::optional<QColor>& colour() const { return options_.colour; }
    void setColour(std::optional<QColor> colour);
    QRectF iconRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString iconPath_;
    std::function<void()> action_;
    Options options_;
    InkRipple* ripple_;
};

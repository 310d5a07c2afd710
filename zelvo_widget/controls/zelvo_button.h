#pragma once

#include "style/zelvo_style.h"

#include <QAbstractButton>
#include <QMargins>

#include <functional>
#include <optional>

class InkRipple;

// Paints the pill-shaped embossed button face with its centred label.
class ZelvoButtonPainter {
public:
    QRgb face = 0;
    bool elevation = true;
    QString label;
    ZelvoStyle::TextStyle labelStyle = ZelvoStyle::std;

    void paint(QPainter& painter, const QRectF& faceRect) const;
    static QPainterPath shape(const QRectF& faceRect);
};

// The kit's raised pill button. Its label is the word for a string-table key;
// without an action it shows the inactive face and ignores taps.
class ZelvoButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal radius = 40;

    struct Options {
        std::optional<QRgb> color;
        bool elevation = true;
        std::optional<int> height;
        std::optional<ZelvoStyle::TextStyle> labelStyle;
        QMargins margin{10, 10, 10, 10};
        QMargins padding{8, 8, 8, 8};
        std::optional<int> width;
    };

    ZelvoButton(QString labelKey, std::function<void()> action, Options options,
                QWidget* parent = nullptr);
    ZelvoButton(QString labelKey, std::function<void()> action, QWidget* parent = nullptr)
        : ZelvoButton(std::move(labelKey), std::move(action), Options{}, parent) {}

    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }
    const QString& labelKey() const { return labelKey_; }
    const Options& options() const { return options_; }
    // The face as drawn: the given colour, or inactive without an action.
    QRgb faceColour() const;
    QRectF faceRect() const;
    ZelvoButtonPainter facePainter() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void applySize();

    QString labelKey_;
    std::function<void()> action_;
    Options options_;
    InkRipple* ripple_;
};

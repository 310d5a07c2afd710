#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

// The soft embossed look of raised and sunken controls: a face and the
// shadows around it, with shades derived from the face colour.
class EmbossPainter {
public:
    struct Shadow {
        QPointF offset;
        qreal blur = 0;
        qreal spread = 0;
        QColor colour;
    };

    // Light shade: components scaled and capped at 255; with the blue rule a
    // blue-dominant face scales R by 2.5, G by 5.5 and B by 3, else all by 1.35.
    static QRgb lightShade(QRgb face, bool blueRule = true);
    // Dark shade: each component c becomes int(2c / 1.35) modulo 256, so light
    // components wrap round to dark ones.
    static QRgb darkShade(QRgb face);
    static bool isBlueDominant(QRgb face);

    // The raised look of buttons and convex frames: dark below right, light
    // above left.
    static std::vector<Shadow> raisedShadows(QRgb face, bool blueRule = true);
    // The sunken look of concave frames.
    static std::vector<Shadow> sunkenShadows(QRgb face);
    // The fixed shadows of the round frame around close buttons.
    static std::vector<Shadow> circleShadows();

    QColor face;
    qreal radius = 0;
    std::vector<Shadow> shadows;

    // Shadows first, in order, then the face over them; the face fills rect.
    void paint(QPainter& painter, const QRectF& rect) const;
    // One blurred shadow of a rounded rect (blur as a radius, like the face's
    // corner radius).
    static void paintShadow(QPainter& painter, const QRectF& rect, qreal radius,
                            const Shadow& shadow);
};

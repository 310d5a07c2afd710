/*
 * Draws a rounded face over blurred shadows whose colours can be derived from the face. Callers
 * fill in face, radius and shadows, then call paint(), which hands each shadow to paintShadow().
 * That builds the blur as a layer without the shadow's alpha, keeps it in the application-wide
 * QPixmapCache and draws it with the shadow's offset and alpha. While a layer stays cached, a
 * repaint at the same size costs one pixmap draw per shadow.
 */
#include "style/emboss_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace {

int lightComponent(int component, double factor) {
    const int scaled = static_cast<int>(component * factor);
    // Without the cap qRgb would keep only the low eight bits: 241 × 1.35 gives 325, which would
    // turn into 69.
    return scaled > 255 ? 255 : scaled;
}

int darkComponent(int component) {
    // Components up to 172 stay in range (344 / 1.35 gives 254); 173 gives 256 and wraps to 0, and
    // 241 gives 357 and ends at 101.
    return static_cast<int>(2 * component / 1.35) % 256;
}

} // namespace

bool EmbossPainter::isBlueDominant(QRgb face) {
    return qBlue(face) > qRed(face) && qBlue(face) > qGreen(face);
}

QRgb EmbossPainter::lightShade(QRgb face, bool blueRule) {
    if (blueRule && isBlueDominant(face)) {
        return qRgb(lightComponent(qRed(face), 2.5), lightComponent(qGreen(face), 5.5),
                    lightComponent(qBlue(face), 3));
    }
    return qRgb(lightComponent(qRed(face), 1.35), lightComponent(qGreen(face), 1.35),
                lightComponent(qBlue(face), 1.35));
}

QRgb EmbossPainter::darkShade(QRgb face) {
    return qRgb(darkComponent(qRed(face)), darkComponent(qGreen(face)), darkComponent(qBlue(face)));
}

std::vector<EmbossPainter::Shadow> EmbossPainter::raisedShadows(QRgb face, bool blueRule) {
    return {{QPointF(1, 1), 3, 1, QColor::fromRgb(darkShade(face))},
            {QPointF(-2, -2), 1, 1, QColor::fromRgb(lightShade(face, blueRule))}};
}

std::vector<EmbossPainter::Shadow> EmbossPainter::sunkenShadows(QRgb face) {
    return {{QPointF(-2, -2), 0.1, 0.25, QColor::fromRgb(darkShade(face))},
            {QPointF(2, 3), 0.1, 0.25, QColor::fromRgb(lightShade(face))}};
}

std::vector<EmbossPainter::Shadow> EmbossPainter::circleShadows() {
    return {{QPointF(2, 2), 3, 1, QColor(0, 0, 0, qRound(0.24 * 255))},
            {QPointF(-2, -2), 0.5, 1, QColor(Qt::white)}};
}

void EmbossPainter::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shadow& shadow : shadows) {
        paintShadow(painter, rect, radius, shadow);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    // Held to half the shorter side: a radius of 5 on a rect 8 high is drawn as 4.
    const qreal corner = qMin(radius, qMin(rect.width(), rect.height()) / 2);
    painter.drawRoundedRect(rect, corner, corner);
    painter.restore();
}

void EmbossPainter::paintShadow(QPainter& painter, const QRectF& rect, qreal radius,
                                const Shadow& shadow) {
    // A Gaussian edge approximated by outlines spanning two sigmas to each
    // side of the spread outline, added up on a layer of their own so that
    // coverage rises linearly from the outside in.
    const qreal sigma = shadow.blur > 0 ? shadow.blur * 0.57735 + 0.5 : 0;
    // Blur 3 gives a sigma of about 2.23 and so 9 outlines; blur 0 gives a single hard-edged one.
    const int layers = sigma > 0 ? qMax(2, static_cast<int>(std::ceil(4 * sigma))) : 1;
    const qreal outer = shadow.spread + 2 * sigma;
    // One more on each side leaves room for antialiased edges.
    const QRectF bounds = rect.adjusted(-outer - 1, -outer - 1, outer + 1, outer + 1);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    // Position, offset and alpha are left out of the key because they are applied when the layer
    // is drawn, so equal boxes in different places share one layer.
    const QString key = QStringLiteral("emboss:%1x%2:%3:%4:%5:%6:%7")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(radius)
                            .arg(shadow.blur)
                            .arg(shadow.spread)
                            .arg(shadow.colour.rgb())
                            .arg(ratio);
    QPixmap layer;
    if (!QPixmapCache::find(key, &layer)) {
        QImage image((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter layerPainter(&image);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.scale(ratio, ratio);
        layerPainter.translate(-bounds.topLeft());
        layerPainter.setCompositionMode(QPainter::CompositionMode_Plus);
        layerPainter.setPen(Qt::NoPen);
        QColor step = shadow.colour;
        // With 9 outlines each adds a ninth, so coverage is close to full where all of them
        // overlap.
        step.setAlphaF(static_cast<float>(1.0 / layers));
        layerPainter.setBrush(step);
        for (int index = 0; index < layers; ++index) {
            const qreal reach =
                layers == 1 ? 0 : 2 * sigma - 4 * sigma * index / static_cast<qreal>(layers - 1);
            const qreal grow = shadow.spread + reach;
            const QRectF box = rect.adjusted(-grow, -grow, grow, grow);
            // On a small rect the inner outlines can shrink to nothing.
            if (box.width() <= 0 || box.height() <= 0) {
                continue;
            }
            const qreal corner =
                qMax<qreal>(0, qMin(radius + grow, qMin(box.width(), box.height()) / 2));
            layerPainter.drawRoundedRect(box, corner, corner);
        }
        layerPainter.end();
        // Set only after painting: layerPainter scales by ratio itself and would otherwise scale
        // twice.
        image.setDevicePixelRatio(ratio);
        layer = QPixmap::fromImage(image);
        QPixmapCache::insert(key, layer);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * shadow.colour.alphaF());
    painter.drawPixmap(bounds.topLeft() + shadow.offset, layer);
    painter.restore();
}

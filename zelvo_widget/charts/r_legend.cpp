/*
 * Draws one legend entry and turns a click on it into a change of the shared selection cell. A
 * left press arms the entry, and a release inside it runs tap(), which writes the cell. The
 * watcher set up in the constructor then schedules a repaint, during which isFaded() compares the
 * cell with this entry's own key. Without a cell the entry is a plain picture that neither fades
 * nor reacts.
 */
#include "charts/r_legend.h"

#include "charts/chart_text.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

RLegend::RLegend(QString key, QString label, QRgb dotColour, qreal size, QRgb textColour,
                 std::shared_ptr<KeySelection> selection, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), label_(std::move(label)), dotColour_(dotColour),
      size_(size), textColour_(textColour), selection_(std::move(selection)),
      font_(ChartText::font(size)) {
    if (selection_) {
        selection_->watch(this, [this] { update(); });
    }
}

bool RLegend::isFaded() const {
    if (!selection_) {
        return false;
    }
    const std::optional<QString>& selected = selection_->value();
    return selected && *selected != key_;
}

void RLegend::tap() {
    if (!selection_) {
        return;
    }
    const std::optional<QString>& selected = selection_->value();
    // An empty cell equals no key, so the first tap sets this one. With "a" highlighted, a tap on
    // "b" moves the highlight to "b", and a further tap on "b" empties the cell.
    selection_->set(selected == key_ ? std::nullopt : std::optional<QString>(key_));
}

QRectF RLegend::dotRect() const {
    return QRectF(0, (height() - size_) / 2, size_, size_);
}

QSize RLegend::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const qreal width = size_ + gap() + metrics.horizontalAdvance(label_);
    return QSize(static_cast<int>(std::ceil(width)),
                 static_cast<int>(std::ceil(qMax(size_, metrics.height()))));
}

QSize RLegend::minimumSizeHint() const {
    const QFontMetricsF metrics(font_);
    // The narrowest entry still holds the dot, the gap and a lone ellipsis; paintEvent() elides
    // the label to match.
    const qreal width = size_ + gap() + metrics.horizontalAdvance(QStringLiteral("…"));
    return QSize(static_cast<int>(std::ceil(width)), sizeHint().height());
}

void RLegend::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isFaded()) {
        painter.setOpacity(fadedOpacity);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(dotColour_));
    painter.drawEllipse(dotRect());

    const qreal left = size_ + gap();
    const QFontMetricsF metrics(font_);
    const QString shown = metrics.elidedText(label_, Qt::ElideRight, width() - left);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgba(textColour_));
    // drawText() takes the baseline, so the ascent is added to the top of the centred line.
    painter.drawText(QPointF(left, (height() - metrics.height()) / 2 + metrics.ascent()), shown);
}

void RLegend::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void RLegend::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared on any release, so a press dragged off the entry cannot count later.
    if (std::exchange(pressed_, false) && rect().contains(event->position().toPoint())) {
        tap();
    }
    event->accept();
}

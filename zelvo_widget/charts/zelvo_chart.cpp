/*
 * Paints the chart into a cached pixmap layer and copies that to the screen until invalidate()
 * marks it stale. Changes of the lines, the highlighted key or the selected column all end in
 * invalidate(). A left click goes from press to release to tap(), which asks a freshly laid out
 * line painter for the column and stores it in the selection cell, whose watch triggers the
 * repaint.
 */
#include "charts/zelvo_chart.h"

#include "charts/zelvo_pie_chart.h"
#include "charts/zelvo_std_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

ZelvoChart::ZelvoChart(ChartData::LabelTap onLabelTap, SharedColors seriesColors,
                       ChartSeries series, std::optional<QString> selectedKey, ChartLabels labels,
                       QWidget* parent)
    : ZelvoChart(ChartData::standard(std::move(onLabelTap), std::move(seriesColors),
                                     std::move(series), std::move(selectedKey), std::move(labels)),
                 parent) {}

ZelvoChart* ZelvoChart::donut(SharedColors seriesColors, PieData pieData, DonutOptions options,
                              QWidget* parent) {
    return new ZelvoChart(
        ChartData::donut(std::move(seriesColors), std::move(pieData), std::move(options)), parent);
}

ZelvoChart::ZelvoChart(ChartData data, QWidget* parent)
    : QWidget(parent), data_(std::move(data)),
      selection_(std::make_shared<ColumnSelection>([] { return std::optional<int>(); })) {
    selection_->watch(this, [this] { invalidate(); });
}

// The selection stays even if its column is gone: with column 11 selected and 7 new labels, the
// painter's range check draws no selection.
void ZelvoChart::setLines(ChartSeries series, ChartLabels labels) {
    data_.setLines(std::move(series), std::move(labels));
    invalidate();
}

void ZelvoChart::setSelectedKey(std::optional<QString> key) {
    if (data_.selectedKey == key) {
        return;
    }
    data_.selectedKey = std::move(key);
    invalidate();
}

// Dropping the old watch first leaves one cell in charge. A null cell ends the following but keeps
// the last key.
void ZelvoChart::followSelectedKey(const std::shared_ptr<KeySelection>& cell) {
    disconnect(keyWatch_);
    keyCell_ = cell;
    if (!cell) {
        return;
    }
    setSelectedKey(cell->value());
    keyWatch_ = cell->watch(this, [this] { setSelectedKey(keyCell_->value()); });
}

void ZelvoChart::tap(QPointF position) {
    if (!data_.touchEnabled || data_.pieMode) {
        return;
    }
    // getIndex() needs layout() first, as the label band's height comes from the measured labels.
    ZelvoStdChart painter(data_, selection_->value());
    painter.layout(size());
    // The callback may delete this chart, so alive is tested before any member is used again.
    const QPointer<ZelvoChart> alive(this);
    const std::optional<int> index = painter.getIndex(position); // may run onLabelTap
    if (!alive || position.y() >= height() - painter.bottomMargin()) {
        return;
    }
    selection_->set(selection_->value() == index ? std::nullopt : index);
}

void ZelvoChart::paintChart(QPainter& painter, QSizeF size) const {
    if (data_.pieMode) {
        ZelvoPieChart(data_).paint(painter, size);
    } else {
        ZelvoStdChart(data_, selection_->value()).paint(painter, size);
    }
}

void ZelvoChart::invalidate() {
    layerValid_ = false;
    update();
}

QPixmap ZelvoChart::paintLayer() const {
    const qreal ratio = devicePixelRatioF();
    // The image is in device pixels, 200 x 100 at ratio 1.5 giving 300 x 150, while the painter
    // keeps working in logical ones.
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter layerPainter(&image);
    paintChart(layerPainter, size());
    layerPainter.end();
    return QPixmap::fromImage(std::move(image));
}

void ZelvoChart::paintEvent(QPaintEvent* /*event*/) {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    QPainter painter(this);
    if (!isVisible()) {
        // A picture of a hidden page, for a slide: nothing is kept for it.
        painter.drawPixmap(0, 0, paintLayer());
        return;
    }
    // Comparing device pixels also catches a resize or a new screen ratio, neither of which calls
    // invalidate().
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (!layerValid_ || layer_.size() != pixels) {
        layer_ = paintLayer();
        layerValid_ = true;
        ++layerPaints_;
    }
    painter.drawPixmap(0, 0, layer_);
}

void ZelvoChart::hideEvent(QHideEvent* event) {
    // Only a chart on the screen keeps its layer.
    layer_ = QPixmap();
    layerValid_ = false;
    QWidget::hideEvent(event);
}

void ZelvoChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZelvoChart::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends the press, so a later one cannot reuse its position.
    const std::optional<QPointF> pressed = std::exchange(pressedAt_, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed &&
        rect().contains(event->position().toPoint())) {
        // The tap counts where the press began, even if the pointer moved within the chart. Touch
        // no member after it, since the callback may have deleted the chart.
        tap(*pressed);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

/*
 * Turns series values and labels into plot coordinates, curves, label positions and a value box,
 * then draws them. layout() has to run before anything that depends on the vertical scale, because
 * the measured labels set the height of the band below the plot. Painting and hit testing share
 * the same column geometry, so a tap finds the column that was drawn. An absent value breaks the
 * line and drops the fill to the baseline.
 */
#include "charts/zelvo_std_chart.h"

#include "charts/chart_format.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal labelGap = 5;    // between the tallest label and the plot
constexpr qreal boxPadding = 5;  // inside the value box
constexpr qreal boxDistance = 7; // between the point and the value box
constexpr qreal dotRadius = 4;

} // namespace

// The data is held by reference and must outlive this painter.
ZelvoStdChart::ZelvoStdChart(const ChartData& data, std::optional<int> selected)
    : data_(data), selected_(selected) {}

// Later steps cover earlier ones: wash, series, selection, labels. The selection step changes pen
// and brush, which the final restore() undoes for the caller.
void ZelvoStdChart::paint(QPainter& painter, QSizeF size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(), size), QColor::fromRgba(washColour));
    layout(size);
    drawLineChart(painter);
    if (hasSelection()) {
        drawSelectedValue(painter);
    }
    drawXlabel(painter);
    painter.restore();
}

void ZelvoStdChart::layout(QSizeF size) {
    size_ = size;
    createXlabel();
}

// Without labels the width is 0, which avoids a division by zero. A 120 wide chart with 5 columns
// has (120 - 20) / 5 = 20 for each.
qreal ZelvoStdChart::xWidth() const {
    const int count = columnCount();
    return count == 0 ? 0 : (size_.width() - leftMargin - rightMargin) / count;
}

qreal ZelvoStdChart::columnLeft(int index) const {
    return leftMargin + index * xWidth();
}

qreal ZelvoStdChart::xAxis(int index) const {
    return columnLeft(index) + xWidth() / 2;
}

// Scales linearly, with yMax at the top margin and yMin at the plot's bottom. For a range of 0 to
// 100, a height of 210 and a band of 10, the value 25 lands at 0.75 * 200 = 150.
qreal ZelvoStdChart::yAxis(double value) const {
    return (data_.yMax - value) / (data_.yMax - data_.yMin) *
               (size_.height() - bottomMargin_ - topMargin) +
           topMargin;
}

// A series shorter than the labels reads as absent in the remaining columns.
ChartValue ZelvoStdChart::valueAt(const ChartValues& values, int index) {
    return index >= 0 && static_cast<size_t>(index) < values.size()
               ? values[static_cast<size_t>(index)]
               : std::nullopt;
}

bool ZelvoStdChart::hasSelection() const {
    return selected_ && *selected_ >= 0 && *selected_ < columnCount() && hasNonZeroValue();
}

// A chart of zeros alone, or without series, shows neither dots nor value box. One absent value
// among the zeros is enough to show them.
bool ZelvoStdChart::hasNonZeroValue() const {
    for (const auto& entry : data_.series) {
        for (const ChartValue& value : entry.second) {
            if (!value || *value != 0) {
                return true;
            }
        }
    }
    return false;
}

std::optional<int> ZelvoStdChart::getIndex(QPointF position) const {
    const int count = columnCount();
    if (count == 0 || position.x() <= leftMargin || position.x() >= size_.width() - rightMargin ||
        position.y() <= yAxis(data_.yMax)) {
        return std::nullopt;
    }
    // With 20 wide columns, x = 55 gives floor(45 / 20) = 2. The qMin keeps a rounding error at
    // the right edge from yielding an index past the last column.
    const int index =
        qMin(count - 1, static_cast<int>(std::floor((position.x() - leftMargin) / xWidth())));
    // The index is returned for the label band as well, so a caller that treats the band
    // differently has to test the position itself.
    if (position.y() >= size_.height() - bottomMargin_ && data_.onLabelTap) {
        data_.onLabelTap(index);
    }
    return index;
}

void ZelvoStdChart::createXlabel() {
    bottomMargin_ = 10;
    placed_.clear();
    const QColor colour = QColor::fromRgba(data_.labelColor);
    std::vector<PlacedLabel> candidates;
    for (int index = 0; index < columnCount(); ++index) {
        const auto& entry = data_.labels[static_cast<size_t>(index)];
        if (!entry || !entry->shown) {
            continue;
        }
        ChartText text(entry->text, data_.fontSize, colour, 400, 2);
        // Measured before any label is dropped, so labels that end up undrawn still count towards
        // the band's height. A 14 high text makes the band 19.
        bottomMargin_ = qMax(bottomMargin_, text.height() + labelGap);
        const qreal width = text.width();
        if (width > size_.width()) {
            continue;
        }
        // Centred under its point; at the chart's edges moved inside.
        const qreal left = qBound<qreal>(0, xAxis(index) - width / 2, size_.width() - width);
        // The offset is relative to the column and may be negative: in a 120 wide chart with 5
        // columns, a 50 wide first label would start at 20 - 25 = -5, is moved to 0, and gets 0 -
        // 10 = -10.
        candidates.push_back({index, left - columnLeft(index), std::move(text)});
    }
    // Every step-th label from the first, the step as small as keeps a
    // character's width between neighbours: dropped labels leave even gaps.
    const qreal gap = ChartText(QStringLiteral("0"), data_.fontSize, colour).width();
    size_t step = 1;
    // The step counts candidates, not columns, so hidden labels do not use up a place. If no step
    // fits, it reaches the candidate count and only the first label stays.
    while (step < candidates.size() && !keepsApart(candidates, step, gap)) {
        ++step;
    }
    for (size_t at = 0; at < candidates.size(); at += step) {
        placed_.push_back(std::move(candidates[at]));
    }
}

bool ZelvoStdChart::keepsApart(const std::vector<PlacedLabel>& labels, size_t step,
                               qreal gap) const {
    for (size_t at = step; at < labels.size(); at += step) {
        if (labelRect(labels[at - step]).right() + gap > labelRect(labels[at]).left()) {
            return false;
        }
    }
    return true;
}

QRectF ZelvoStdChart::labelRect(const PlacedLabel& label) const {
    return QRectF(QPointF(columnLeft(label.index) + label.offset, plotBottom()), label.text.size());
}

void ZelvoStdChart::drawXlabel(QPainter& painter) const {
    for (const PlacedLabel& label : placed_) {
        label.text.paint(painter, labelRect(label).topLeft());
    }
}

void ZelvoStdChart::cubicTo(QPainterPath& path, int index, double value, double previous) const {
    // Control points a half column (of the whole width) beside each point:
    // every point gets a horizontal tangent.
    const qreal reach = size_.width() / columnCount() / 2;
    path.cubicTo(QPointF(xAxis(index - 1) + reach, yAxis(previous)),
                 QPointF(xAxis(index) - reach, yAxis(value)), QPointF(xAxis(index), yAxis(value)));
}

// A value with absent neighbours on both sides only moves the pen and leaves no stroke.
QPainterPath ZelvoStdChart::drawCPath(const ChartValues& values) const {
    QPainterPath path;
    bool gap = true;
    for (int index = 0; index < columnCount(); ++index) {
        const ChartValue value = valueAt(values, index);
        if (!value) {
            gap = true;
            continue;
        }
        if (gap) {
            path.moveTo(xAxis(index), yAxis(*value));
        } else {
            // gap is false only when the previous column had a value, so the dereference holds.
            cubicTo(path, index, *value, *valueAt(values, index - 1));
        }
        gap = false;
    }
    return path;
}

// Builds one outline along the baseline. For 3, absent, 5 it rises to 3, drops under the first
// point, runs along the bottom to the third column, rises to 5 and drops again. Needs at least one
// column.
QPainterPath ZelvoStdChart::fillCPath(const ChartValues& values) const {
    const qreal bottom = plotBottom();
    QPainterPath path(QPointF(xAxis(0), bottom));
    bool gap = true;
    const int count = columnCount();
    for (int index = 0; index < count; ++index) {
        const ChartValue value = valueAt(values, index);
        if (!value) {
            // For a leading absent value this runs left of the first column, but along the
            // baseline, so it encloses no area.
            path.lineTo(xAxis(index - 1), bottom);
            path.lineTo(xAxis(index), bottom);
            gap = true;
            continue;
        }
        if (gap) {
            path.lineTo(xAxis(index), bottom);
            path.lineTo(xAxis(index), yAxis(*value));
        } else {
            cubicTo(path, index, *value, *valueAt(values, index - 1));
        }
        gap = false;
    }
    path.lineTo(xAxis(count - 1), bottom);
    return path;
}

void ZelvoStdChart::drawLineChart(QPainter& painter) const {
    if (columnCount() == 0) {
        return;
    }
    for (const auto& [key, values] : data_.series) {
        const QRgb base = data_.colorOf(key, defaultSeriesColour);
        const QColor line =
            data_.isDimmed(key) ? ZelvoColors::withOpacity(base, 0.4) : QColor::fromRgba(base);
        const qreal width = data_.selectedKey == key ? 4.5 : 1.5;

        // The gradient spans the chart's height, not the series' own, so opacity depends on
        // position: halfway down it is 0.4 for every series.
        QLinearGradient fill(0, 0, 0, size_.height());
        fill.setColorAt(0, ZelvoColors::withOpacity(base, 0.8));
        fill.setColorAt(1, ZelvoColors::withOpacity(base, 0));
        painter.fillPath(fillCPath(values), fill);
        painter.strokePath(drawCPath(values), QPen(line, width, Qt::SolidLine, Qt::FlatCap));
    }
}

std::vector<ChartText> ZelvoStdChart::createTooltipValue(int column) const {
    std::vector<ChartText> lines;
    for (const auto& [key, values] : data_.series) {
        if (const ChartValue value = valueAt(values, column)) {
            lines.emplace_back(ChartFormat::number(*value, 2), data_.fontSize,
                               QColor::fromRgba(data_.colorOf(key, ZelvoColors::Std::black)));
        }
    }
    return lines;
}

std::optional<ZelvoStdChart::Tooltip> ZelvoStdChart::tooltip() const {
    if (!hasSelection()) {
        return std::nullopt;
    }
    const int column = *selected_;
    std::vector<ChartText> values = createTooltipValue(column);
    if (values.empty()) {
        return std::nullopt;
    }
    QString titleText;
    // An absent label leaves the title empty, while a hidden one still shows its text here.
    if (data_.labels[static_cast<size_t>(column)]) {
        titleText = data_.labels[static_cast<size_t>(column)]->text;
    }
    ChartText title(titleText, data_.fontSize, QColor::fromRgba(ZelvoColors::Std::black));
    qreal contentWidth = title.width();
    qreal height = title.height() + 2 * boxPadding;
    for (const ChartText& line : values) {
        contentWidth = qMax(contentWidth, line.width());
        height += line.height();
    }
    const qreal width = contentWidth + 2 * boxPadding;
    const qreal x = xAxis(column);
    qreal left = x + boxDistance;
    // Too close to the right edge, the box flips to the point's left: in a 300 wide chart with the
    // point at 250 and a 50 wide box, 257 + 50 passes 290, so left becomes 250 - 7 - 50 = 193.
    if (left + width > size_.width() - rightMargin) {
        left = x - boxDistance - width;
    }
    qreal top = 0.3 * size_.height();
    if (top < 0) {
        top = 5;
    } else if (top + height > yAxis(data_.yMin)) {
        // Lifts the box to end 5 above the baseline: at height 200 with the baseline at 180, a 130
        // high box would reach 190, so it starts at 45.
        top = yAxis(data_.yMin) - height - 5;
    }
    return Tooltip{std::move(title), std::move(values), contentWidth,
                   QRectF(left, top, width, height)};
}

// Reads selected_ unchecked, so call it only when hasSelection() holds.
void ZelvoStdChart::drawSelected(QPainter& painter) const {
    for (const auto& [key, values] : data_.series) {
        if (const ChartValue value = valueAt(values, *selected_)) {
            drawDot(painter, QPointF(xAxis(*selected_), yAxis(*value)),
                    QColor::fromRgba(data_.colorOf(key, ZelvoColors::Std::black)));
        }
    }
}

void ZelvoStdChart::drawDot(QPainter& painter, QPointF centre, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, dotRadius, dotRadius);
}

void ZelvoStdChart::drawSelectedValue(QPainter& painter) const {
    drawSelected(painter);
    // Empty although a column is selected when no series has a value there.
    const std::optional<Tooltip> tip = tooltip();
    if (!tip) {
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(boxColour));
    painter.drawRect(tip->box);
    painter.setPen(QPen(QColor::fromRgba(ZelvoColors::Std::black), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(tip->box);

    const QPointF content = tip->box.topLeft() + QPointF(boxPadding, boxPadding);
    tip->title.paint(painter, content);
    qreal y = content.y() + tip->title.height();
    for (const ChartText& line : tip->values) {
        // Values are right-aligned under the left-aligned title: a 25 wide line in 40 wide content
        // starts 15 further in.
        line.paint(painter, QPointF(content.x() + tip->contentWidth - line.width(), y));
        y += line.height();
    }
}

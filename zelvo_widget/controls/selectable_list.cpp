/*
 * Builds a column of rows from a JSON object and keeps the choice among them. A tap on a row sends
 * its key to select, which writes it to the result cell and then sets every row's own cell to
 * whether its key matches. Each row watches its cell and repaints, passing its state and label to
 * the row painter. The key given at construction only marks a row; the result cell is not written
 * until select runs.
 */
#include "controls/selectable_list.h"

#include "style/emboss_painter.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int checkSize = 20;
}

void SelectableRowPainter::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        EmbossPainter raised;
        raised.face = ZelvoColors::withOpacity(ZelvoColors::background, 0.9);
        raised.radius = 5;
        const qreal black = 0.24;
        raised.shadows = {{QPointF(2, 3), 0.1, 0.25, QColor(Qt::white)},
                          {QPointF(-2, -2), 0.1, 0.25, QColor(0, 0, 0, qRound(black * 255))}};
        raised.paint(painter, rect.adjusted(sideMargin, 0, -sideMargin, 0));
    }
    const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
    // Worked through for a selected row 200 wide: inner runs from 10 to 190, the check takes 170
    // to 190, and the label has 18 to 166. Unselected, the label may run on to 190.
    QRectF text = inner.adjusted(labelIndent, 0, 0, 0);
    if (selected) {
        const QRectF check(inner.right() - checkSize, inner.center().y() - checkSize / 2.0,
                           checkSize, checkSize);
        ZelvoIcons::paint(painter, check, ZelvoIcons::path(QStringLiteral("check.svg")),
                          QColor::fromRgba(ZelvoColors::checkMark));
        text.setRight(check.left() - 4);
    }
    painter.setFont(ZelvoStyle::font(ZelvoStyle::std));
    painter.setPen(ZelvoStyle::colour(ZelvoStyle::std));
    // The label is cut with an ellipsis to the room left, so it does not run under the check.
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(painter.font()).elidedText(label, Qt::ElideRight, qRound(text.width())));
    painter.restore();
}

SelectableListItem::SelectableListItem(QString key, QString label,
                                       std::shared_ptr<StateCell<bool>> selected, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), label_(std::move(label)),
      selected_(std::move(selected)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Passing this ties the watch to the row; the callback only repaints, as paintEvent reads the
    // cell afresh.
    selected_->watch(this, [this] { update(); });
}

QSize SelectableListItem::sizeHint() const {
    const QFontMetrics metrics(ZelvoStyle::font(ZelvoStyle::std));
    // Room for the check and its gap is counted even when unselected, so that selecting a row does
    // not change its hint. A label 100 wide asks for 100 + 20 + 8 + 20 + 4 = 152.
    return QSize(metrics.horizontalAdvance(label_) + 2 * SelectableRowPainter::padding +
                     SelectableRowPainter::labelIndent + checkSize + 4,
                 metrics.height() + 2 * SelectableRowPainter::padding);
}

void SelectableListItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SelectableRowPainter{isSelected(), label_}.paint(painter, QRectF(rect()));
}

void SelectableListItem::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes this row the one that gets the release.
    event->accept();
}

void SelectableListItem::mouseReleaseEvent(QMouseEvent* event) {
    // Sliding off the row before letting go gives up the tap.
    if (rect().contains(event->position().toPoint())) {
        Q_EMIT tapped(key_);
    }
}

SelectableList::SelectableList(std::shared_ptr<StateCell<QString>> result,
                               const QString& selectedKey, const Json& items, QWidget* parent)
    : ZelvoWidget(parent), result_(std::move(result)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Anything but an object leaves the list without rows.
    if (items.is_object()) {
        for (auto it = items.begin(); it != items.end(); ++it) {
            const QString key = JsonValue::fromStd(it.key());
            // An entry that is no object, or has no label, still gets a row, with empty text.
            const QString label = it.value().is_object()
                                      ? JsonValue::text(it.value(), "label").value_or(QString())
                                      : QString();
            // A selectedKey that matches no item leaves every row unselected.
            auto* row = new SelectableListItem(key, label, StateCell<bool>::of(key == selectedKey));
            connect(row, &SelectableListItem::tapped, this, &SelectableList::select);
            rows_.append(row);
            column->addWidget(row);
        }
    }
}

SelectableListItem* SelectableList::row(const QString& key) const {
    for (SelectableListItem* row : rows_) {
        if (row->key() == key) {
            return row;
        }
    }
    // Callers must expect null for a key that has no row.
    return nullptr;
}

void SelectableList::select(const QString& key) {
    result_->set(key);
    for (SelectableListItem* row : std::as_const(rows_)) {
        // Setting all rows, not just the tapped one, clears the earlier choice. A key without a
        // row clears them all, though the result cell still takes it.
        row->selectedCell()->set(row->key() == key);
    }
}

void SelectableList::build() {
    watch(result_);
}

/*
 * Shows a row for each entry of a JSON object and reports the choice as a whole. A row shares one
 * bool cell with its check box, and a tap on either flips that cell. MultiSelection watches the
 * cell, updates the key's entry in selection_ and writes a snapshot of the full map to result_.
 * Control thus runs from tap to cell to map to result, and the rows never touch result_
 * themselves.
 */
#include "controls/multi_selection.h"

#include "controls/check_box.h"
#include "controls/side_scroll.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The check box is built from the member selected_, since the argument has been moved from by
// then. This relies on selected_ being declared before checkBox_ in the class; swapping the two
// would dereference a pointer not yet set.
MultiSelectionItem::MultiSelectionItem(QString key, const QString& labelKey, const QString& icon,
                                       std::shared_ptr<StateCell<bool>> selected, bool tinted,
                                       QWidget* parent)
    : QWidget(parent), key_(std::move(key)), selected_(std::move(selected)),
      checkBox_(new CheckBox(selected_->value(), selected_)), tinted_(tinted) {
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12 + 8, 0);
    row->setSpacing(0);
    if (!icon.isEmpty()) {
        row->addSpacing(8);
        auto* view = new IconView(icon, {}, 20);
        row->addWidget(view);
        row->addSpacing(8);
    } else {
        // Without an icon the text starts at 24, the margin of 12 plus this 12.
        row->addSpacing(12);
    }
    auto* label = new QLabel(word(labelKey));
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(ZelvoStyle::std));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF131314));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* scroll = new SideScroll(label);
    // The label and its scroller let the mouse through, so a tap on the text lands on the row and
    // flips the cell.
    scroll->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(scroll, 1);
    row->addWidget(checkBox_);
}

QColor MultiSelectionItem::tint() const {
    // Hover is tested first and replaces the alternate tint instead of adding to it.
    if (hovered_) {
        return ZelvoColors::withOpacity(ZelvoColors::active, 0.05);
    }
    if (tinted_) {
        return ZelvoColors::withOpacity(ZelvoColors::background, 0.05);
    }
    return Qt::transparent;
}

void MultiSelectionItem::paintEvent(QPaintEvent*) {
    const QColor colour = tint();
    if (colour.alpha() == 0) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), colour);
}

// The press must be accepted here for the release to come to this row.
void MultiSelectionItem::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void MultiSelectionItem::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) {
        // Only the cell is changed; the check box watches the same cell and repaints itself.
        selected_->set(!selected_->value());
    }
}

void MultiSelectionItem::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void MultiSelectionItem::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

MultiSelection::MultiSelection(std::shared_ptr<StateCell<JsonSnapshot>> result, const Json& items,
                               QWidget* parent)
    : ZelvoWidget(parent), result_(std::move(result)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Items of another type leave the list without rows and selection_ as an empty object.
    if (!items.is_object()) {
        return;
    }
    int index = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++index) {
        const Json& item = it.value();
        const QString key = JsonValue::fromStd(it.key());
        // An entry that is not an object still gets a row, unselected, with an empty label key and
        // no icon.
        const bool selected =
            item.is_object() && JsonValue::boolean(item, "selected").value_or(false);
        // Storing the starting state of each key now makes the first snapshot complete, including
        // rows that were not tapped.
        selection_[it.key()] = selected;
        auto cell = StateCell<bool>::of(selected);
        const QString label =
            item.is_object() ? JsonValue::text(item, "label").value_or(QString()) : QString();
        const QString icon =
            item.is_object() ? JsonValue::text(item, "icon").value_or(QString()) : QString();
        // The second, fourth, ... rows are tinted.
        auto* row = new MultiSelectionItem(key, label, icon, cell, index % 2 == 1);
        cell->watch(this, [this, key, cell] {
            // With a true and b false, ticking b turns the map into a true and b true, and both
            // keys are sent.
            selection_[JsonValue::toStd(key)] = cell->value();
            result_->set(JsonValue::snapshot(selection_));
        });
        rows_.append(row);
        column->addWidget(row);
    }
}

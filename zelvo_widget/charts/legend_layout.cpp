/*
 * Places legend entries in a vertical stack, in wrapped and centred lines, or in a fixed number of
 * columns. Qt first asks for sizes and then calls setGeometry(). heightForWidth() and
 * setGeometry() both go through arrange(), the first only measuring and the second also moving the
 * items, so the line breaks that were measured are the ones applied. The entries' size hints drive
 * the placement, and the layout owns the items in items_.
 */
#include "charts/legend_layout.h"

#include <QWidget>

// At least one column is kept, because the column count is used as a divisor when items are dealt
// out.
LegendLayout::LegendLayout(Arrangement arrangement, int columns, QWidget* parent)
    : QLayout(parent), arrangement_(arrangement), columns_(qMax(1, columns)) {
    setSpacing(0);
}

LegendLayout::~LegendLayout() {
    // takeAt(0) returns null once the list is empty, which ends the loop. The items are released
    // here because the QLayout base class does not do it.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void LegendLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* LegendLayout::itemAt(int index) const {
    // value() gives null for an index out of range, which is how Qt's walk over a layout finds its
    // end.
    return items_.value(index);
}

QLayoutItem* LegendLayout::takeAt(int index) {
    // The range is checked first because QList::takeAt() requires a valid index. The caller owns
    // the item afterwards.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// Deals the items out in turn: five items in two columns give 0, 2, 4 and 1, 3. With fewer items
// than columns the last ones stay empty but are still in the list.
QList<QList<QLayoutItem*>> LegendLayout::columnsOfItems() const {
    QList<QList<QLayoutItem*>> columns(columns_);
    for (int index = 0; index < items_.size(); ++index) {
        columns[index % columns_].append(items_[index]);
    }
    return columns;
}

QSize LegendLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    switch (arrangement_) {
    case Arrangement::Vertical:
        for (const QLayoutItem* item : items_) {
            width = qMax(width, item->sizeHint().width());
            height += item->sizeHint().height();
        }
        break;
    case Arrangement::Flow:
        for (const QLayoutItem* item : items_) {
            // The hint for a flow is everything on one line. The test on width adds the spacing
            // between entries but not before the first.
            width += item->sizeHint().width() + (width > 0 ? flowSpacing : 0);
            height = qMax(height, item->sizeHint().height());
        }
        break;
    case Arrangement::Columns:
        for (const QList<QLayoutItem*>& column : columnsOfItems()) {
            int columnWidth = 0;
            int columnHeight = 0;
            for (const QLayoutItem* item : column) {
                columnWidth = qMax(columnWidth, item->sizeHint().width());
                columnHeight += item->sizeHint().height();
            }
            width += columnWidth;
            height = qMax(height, columnHeight);
        }
        break;
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

// Only a flow can wrap, so only it can get narrower than its hint: down to its widest entry, with
// the height that wrapping at this width needs.
QSize LegendLayout::minimumSize() const {
    if (arrangement_ != Arrangement::Flow) {
        return sizeHint();
    }
    // A line may hold a single entry.
    int width = 0;
    for (const QLayoutItem* item : items_) {
        width = qMax(width, item->minimumSize().width());
    }
    const QMargins margins = contentsMargins();
    // The margins are included because heightForWidth() takes them off again.
    const int outer = width + margins.left() + margins.right();
    return QSize(outer, heightForWidth(outer));
}

int LegendLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const QRect inner(0, 0, width - margins.left() - margins.right(), 0);
    return arrange(inner, false) + margins.top() + margins.bottom();
}

void LegendLayout::setGeometry(const QRect& rect) {
    // The base class stores the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int LegendLayout::arrange(const QRect& rect, bool apply) const {
    switch (arrangement_) {
    case Arrangement::Vertical:
        return arrangeVertical(rect, apply);
    case Arrangement::Flow:
        return arrangeFlow(rect, apply);
    case Arrangement::Columns:
        return arrangeColumns(rect, apply);
    }
    return 0;
}

int LegendLayout::arrangeVertical(const QRect& rect, bool apply) const {
    int total = 0;
    for (const QLayoutItem* item : items_) {
        total += item->sizeHint().height();
    }
    // Spare height is split above and below: 60 of entries in 100 start 20 down. If the entries
    // are too tall, they start at the top and run over the bottom.
    int y = rect.top() + qMax(0, (rect.height() - total) / 2);
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        if (apply) {
            item->setGeometry(
                QRect(rect.left(), y, qMin(hint.width(), rect.width()), hint.height()));
        }
        y += hint.height();
    }
    return total;
}

// Fills lines greedily in item order and returns the height of all lines. Entries 40 and 50 wide
// share a line if 90 plus flowSpacing fits the width; otherwise the second opens the next line.
int LegendLayout::arrangeFlow(const QRect& rect, bool apply) const {
    int y = rect.top();
    qsizetype first = 0;
    while (first < items_.size()) {
        // Take entries while they fit; a line holds at least one.
        int lineWidth = items_[first]->sizeHint().width();
        int lineHeight = items_[first]->sizeHint().height();
        qsizetype end = first + 1;
        while (end < items_.size()) {
            const QSize hint = items_[end]->sizeHint();
            if (lineWidth + flowSpacing + hint.width() > rect.width()) {
                break;
            }
            lineWidth += flowSpacing + hint.width();
            lineHeight = qMax(lineHeight, hint.height());
            ++end;
        }
        if (apply) {
            // Each line is centred by its own width, so a short last line sits in the middle.
            int x = rect.left() + qMax(0, (rect.width() - lineWidth) / 2);
            for (qsizetype index = first; index < end; ++index) {
                const QSize hint = items_[index]->sizeHint();
                // An entry wider than the whole rectangle is alone on its line and is narrowed to
                // fit.
                items_[index]->setGeometry(
                    QRect(x, y, qMin(hint.width(), rect.width()), hint.height()));
                x += hint.width() + flowSpacing;
            }
        }
        y += lineHeight + flowSpacing;
        first = end;
    }
    // Each line added spacing below itself, so the last one's is taken off. Without items that
    // would be negative, hence the 0.
    return items_.isEmpty() ? 0 : y - flowSpacing - rect.top();
}

int LegendLayout::arrangeColumns(const QRect& rect, bool apply) const {
    const QList<QList<QLayoutItem*>> columns = columnsOfItems();
    QList<int> widths;
    int used = 0;
    int tallest = 0;
    for (const QList<QLayoutItem*>& column : columns) {
        int width = 0;
        int height = 0;
        for (const QLayoutItem* item : column) {
            width = qMax(width, item->sizeHint().width());
            height += item->sizeHint().height();
        }
        widths.append(width);
        used += width;
        tallest = qMax(tallest, height);
    }
    // The height does not depend on the width, so measuring can stop here.
    if (!apply) {
        return tallest;
    }
    // Equal space around each column; entries spread evenly down it.
    const qreal around = qMax(0, rect.width() - used) / qreal(columns.size());
    // Columns 60 and 40 wide in 200 leave 50 around each: the first starts at 25, the second at 25
    // + 60 + 50 = 135, and 25 remain on the right.
    qreal x = rect.left() + around / 2;
    for (int c = 0; c < columns.size(); ++c) {
        const QList<QLayoutItem*>& column = columns[c];
        int height = 0;
        for (const QLayoutItem* item : column) {
            height += item->sizeHint().height();
        }
        // Two entries of 20 in a height of 100 get gaps of 60 / 3 = 20 and start at 20 and 60. The
        // added 1 also keeps an empty column from dividing by zero.
        const qreal gap = qMax(0, rect.height() - height) / qreal(column.size() + 1);
        qreal y = rect.top() + gap;
        for (QLayoutItem* item : column) {
            const QSize hint = item->sizeHint();
            // Positions are rounded only here, while x and y stay fractional, so rounding errors
            // do not add up along the row or column.
            item->setGeometry(
                QRect(qRound(x), qRound(y), qMin(hint.width(), widths[c]), hint.height()));
            y += hint.height() + gap;
        }
        x += widths[c] + around;
    }
    return tallest;
}

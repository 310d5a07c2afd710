/*
 * Flows child items into lines and derives the height from the width. One routine, arrange, both
 * measures and places, so heightForWidth and setGeometry break lines at the same points for the
 * same inner width. Items that report themselves empty, such as hidden widgets, take no room in
 * the sizes or on a line.
 */
#include "controls/wrap_layout.h"

#include <QWidget>

WrapLayout::WrapLayout(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    // takeAt answers null once the list is empty, which ends the loop. Deleting an item frees the
    // layout's wrapper; a widget in it still belongs to its parent widget.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrapLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    // value() gives null outside the list, as QLayout's callers expect when they count up to the
    // end.
    return items_.value(index);
}

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    return items_.takeAt(index);
}

int WrapLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) +
           margins.top() + margins.bottom();
}

QSize WrapLayout::sizeHint() const {
    // All on one line, as wide as that takes.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing_ : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width, height) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::minimumSize() const {
    // The widest item, so that a line can always hold one.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

// With a width of 100, spacing 10, line spacing 5 and three items of 40 × 20, the second ends at
// 90 and stays. The third would end at 140, so it starts at y 25, and the answer is 45.
int WrapLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.left();
    int y = rect.top();
    int lineHeight = 0;
    bool lineEmpty = true;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        const int width = qMin(hint.width(), qMax(rect.width(), 0));
        // left() + width() is the edge just past the line, one more than QRect::right(). An empty
        // line does not wrap, so an item as wide as the line stays on it.
        if (!lineEmpty && x + spacing_ + width > rect.left() + rect.width()) {
            x = rect.left();
            y += lineHeight + lineSpacing_;
            lineHeight = 0;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            x += spacing_;
        }
        if (apply) {
            item->setGeometry(QRect(x, y, width, hint.height()));
        }
        x += width;
        lineHeight = qMax(lineHeight, hint.height());
        lineEmpty = false;
    }
    return lineEmpty && y == rect.top() ? 0 : y + lineHeight - rect.top();
}

/*
 * Assembles page containers from parts the caller passes in. Each function creates a fresh parent
 * widget with a layout free of gaps, puts the parts into it through place, and returns it without
 * a parent for the caller to insert. The body function does the most: it decides on centring, and
 * when scrolling it also ties the scroll bar to a position the caller stores.
 */
#include "page/page_scaffold.h"

#include "controls/kinetic_scroll.h"
#include "controls/progress_spinner.h"
#include "style/zelvo_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// Qt gives a new layout margins and spacing from the widget style; zeroing both lets the parts
// touch. Passing the owner to the constructor installs the layout on it.
template <typename Layout> Layout* tightLayout(QWidget* owner) {
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A null part is skipped, which is how optional parts such as the app bar are left out. Moving a
// widget to a new parent can leave it hidden, so a part reused from an earlier container is shown
// again here.
void place(QBoxLayout* layout, QWidget* widget, int stretch = 0) {
    if (widget) {
        layout->addWidget(widget, stretch);
        widget->show();
    }
}

} // namespace

QWidget* PageScaffold::screen(QWidget* appBar, int margin, QWidget* content) {
    auto* screen = new QWidget;
    auto* column = tightLayout<QVBoxLayout>(screen);
    place(column, appBar);
    auto* area = new QWidget;
    auto* areaLayout = tightLayout<QVBoxLayout>(area);
    areaLayout->setContentsMargins(margin, margin, margin, margin);
    place(areaLayout, content, 1);
    column->addWidget(area, 1);
    return screen;
}

QWidget* PageScaffold::column(QWidget* appBar, QWidget* header, QWidget* body, QWidget* footer) {
    auto* column = new QWidget;
    auto* layout = tightLayout<QVBoxLayout>(column);
    place(layout, appBar);
    place(layout, header);
    place(layout, body, 1);
    place(layout, footer);
    return column;
}

QWidget* PageScaffold::body(QWidget* body, const QMargins& padding, bool scroll, int* position) {
    auto* holder = new QWidget;
    auto* layout = tightLayout<QVBoxLayout>(holder);
    layout->setContentsMargins(padding);
    // An aligned widget gets its size hint instead of the whole cell, so alignment is set only in
    // directions the body does not expand in. Without scrolling, a body that expands only
    // horizontally fills the width and is centred vertically.
    if (body) {
        // Centred, as far as the body does not ask for all the room itself.
        const Qt::Orientations grows = body->sizePolicy().expandingDirections();
        Qt::Alignment alignment;
        if (!(grows & Qt::Horizontal)) {
            alignment |= Qt::AlignHCenter;
        }
        if (!scroll && !(grows & Qt::Vertical)) {
            alignment |= Qt::AlignVCenter;
        }
        // Scrolling, the body keeps its own height and the rest stays empty.
        layout->addWidget(body, scroll ? 0 : 1, alignment);
        body->show();
    }
    if (!scroll) {
        return holder;
    }
    // In a view taller than the body this stretch takes the spare height, which keeps the body at
    // the top.
    layout->addStretch(1);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Makes the holder follow the view's width, and its height too when the content is shorter;
    // the stretch above relies on that.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(holder);
    holder->setAutoFillBackground(false); // setWidget turned it on
    KineticScroll::enable(area);
    if (position) {
        // The range grows only once the body is laid out; the position is
        // restored then, and recorded from then on.
        QScrollBar* bar = area->verticalScrollBar();
        // Shared by both handlers below. It starts true only for a stored position above 0;
        // otherwise recording begins at once. The handlers keep the pointer itself, so the int it
        // points to must outlive the scroll area.
        auto restoring = std::make_shared<bool>(*position > 0);
        QObject::connect(bar, &QScrollBar::rangeChanged, area,
                         [position, bar, restoring](int, int maximum) {
                             // For a stored 300, a first range with maximum 0 is passed over, and
                             // a later one with maximum 500 moves the bar to 300. The flag is
                             // cleared before setValue, so this move already counts as recordable.
                             if (*restoring && maximum >= *position) {
                                 *restoring = false;
                                 bar->setValue(*position);
                             }
                         });
        QObject::connect(bar, &QScrollBar::valueChanged, area, [position, restoring](int value) {
            // While the restore is pending, values the bar takes during layout must not overwrite
            // the stored position.
            if (!*restoring) {
                *position = value;
            }
        });
    }
    return area;
}

QWidget* PageScaffold::sideMenu(QWidget* menu, int width,
                                const DecoratedBox::Decoration& background, bool divider,
                                QWidget* stacked) {
    auto* row = new QWidget;
    auto* layout = tightLayout<QHBoxLayout>(row);
    auto* side = new DecoratedBox;
    side->setDecoration(background);
    side->setFixedWidth(width);
    place(tightLayout<QVBoxLayout>(side), menu, 1);
    layout->addWidget(side);
    if (divider) {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        line->setFixedWidth(1);
        QPalette palette = line->palette();
        // A plain frame line is drawn in the WindowText colour, so that role sets the divider's
        // colour.
        palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::lightGray));
        line->setPalette(palette);
        layout->addWidget(line);
    }
    if (stacked) {
        place(layout, stacked, 1);
    } else {
        // Without a stacked page the stretch takes the remaining width, holding the menu at the
        // leading edge.
        layout->addStretch(1);
    }
    return row;
}

QWidget* PageScaffold::loading() {
    auto* area = new QWidget;
    auto* layout = tightLayout<QVBoxLayout>(area);
    layout->addWidget(new ProgressSpinner(QColor::fromRgba(ZelvoColors::Std::blue), 60, 5), 0,
                      Qt::AlignCenter);
    return area;
}

QLabel* PageScaffold::text(const QString& text, const ZelvoStyle::TextStyle& style, QRgb colour) {
    auto* label = new QLabel(text);
    // Shows markup characters in the text literally; by default QLabel would guess whether the
    // text is rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

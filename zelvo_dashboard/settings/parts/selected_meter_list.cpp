/*
 * Shows the ids that MeterSelection::shown() gives as rows in a scroll area. The constructor lays
 * out the panel, watches the selection's cell and fills the rows once itself. When the cell
 * changes, showSelection() runs again and rebuilds all rows, unless the ids are the same as last
 * time.
 */
#include "settings/parts/selected_meter_list.h"

#include "controls/kinetic_scroll.h"
#include "controls/list_item.h"
#include "settings/parts/meter_selection.h"
#include "style/frame.h"

#include <QScrollArea>
#include <QVBoxLayout>

SelectedMeterList::SelectedMeterList(std::shared_ptr<MeterSelection> selection, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)), rows_(new QWidget),
      rowsLayout_(new QVBoxLayout(rows_)) {
    rowsLayout_->setContentsMargins(4, 4, 4, 4);
    rowsLayout_->setSpacing(0);
    rowsLayout_->addStretch(1);
    rows_->setAutoFillBackground(false);

    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(rows_);
    KineticScroll::enable(area);

    Frame::Options options;
    options.concave = true;
    auto* frame = new Frame({area}, options);
    frame->setFixedHeight(panelHeight + options.margin.top() + options.margin.bottom());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);

    selection_->cell()->watch(this, [this] { showSelection(); });
    showSelection();
}

QStringList SelectedMeterList::names() const {
    QStringList names;
    for (int index = 0; index < rowsLayout_->count(); ++index) {
        // The stretch at the end holds no widget, so the cast gives null and it is skipped.
        if (const auto* item = qobject_cast<ListItem*>(rowsLayout_->itemAt(index)->widget())) {
            names.append(item->labelText());
        }
    }
    return names;
}

void SelectedMeterList::showSelection() {
    const QStringList ids = selection_->shown();
    if (ids == shown_) {
        return;
    }
    shown_ = ids;
    // Deleting a row also takes it out of the layout. Only the stretch is left then, and inserting
    // from index 0 puts the rows above it in the order of ids.
    qDeleteAll(rows_->findChildren<ListItem*>(Qt::FindDirectChildrenOnly));
    int index = 0;
    for (const QString& id : ids) {
        const Json& point = selection_->meters().at(JsonValue::toStd(id));
        ListItem::Options options;
        options.icon = MeterSelection::iconOf(point);
        auto* item = new ListItem(MeterSelection::nameOf(point), options);
        item->setObjectName(id);
        rowsLayout_->insertWidget(index++, item);
    }
}

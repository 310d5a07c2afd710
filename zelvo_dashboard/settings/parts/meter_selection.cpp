/*
 * Keeps which meters a settings page offers and which are chosen. The choice lives in a cell of
 * JSON snapshots, and items_ describes the offered meters for the sheet. The order of calls
 * matters: rebuild() fills the items and resets the cell to match, sheetContent() binds both to
 * the tick list, and takeSelection() then copies the cell's outcome back into the items.
 */
#include "settings/parts/meter_selection.h"

#include "controls/kinetic_scroll.h"
#include "controls/multi_selection.h"
#include "session/zelvo_controller.h"
#include "style/zelvo_icons.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Starts with each meter unchosen, then marks the saved ids, adding those that are no meters:
// meters a and b with saved b and z give a false, b true, z true.
Json selectionOf(const Json& meters, const QStringList& saved) {
    Json selection = Json::object();
    for (auto it = meters.begin(); it != meters.end(); ++it) {
        selection[it.key()] = false;
    }
    for (const QString& id : saved) {
        selection[JsonValue::toStd(id)] = true;
    }
    return selection;
}

// A null snapshot, a missing id and a value that is no boolean all count as not chosen.
bool isChosen(const JsonSnapshot& selection, const std::string& id) {
    const Json* value = selection ? JsonValue::member(*selection, id) : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

// The cell is built from meters_, not from the parameter, which has been moved from by then. This
// relies on meters_ being declared before cell_.
MeterSelection::MeterSelection(Json meters, const QStringList& saved)
    : meters_(std::move(meters)),
      cell_(StateCell<JsonSnapshot>::of(JsonValue::snapshot(selectionOf(meters_, saved)))) {}

QCoro::Task<std::optional<Json>>
MeterSelection::loadPointList(std::shared_ptr<ZelvoController> controller) {
    if (!controller) {
        co_return Json::object();
    }
    // The coroutine holds its own shared pointer, so the controller stays alive while the list is
    // awaited.
    co_return co_await controller->api().getPointList();
}

Json MeterSelection::metersOfUsage(ZelvoController* controller, const Json& pointList,
                                   const QString& usage) {
    Json meters = Json::object();
    if (!pointList.is_object()) {
        return meters;
    }
    for (auto it = pointList.begin(); it != pointList.end(); ++it) {
        Json point =
            controller ? controller->api().pointData(JsonValue::fromStd(it.key())) : Json::object();
        if (point.empty() && it.value().is_object()) {
            point = it.value();
        }
        // A point without a "usage" text matches nothing, not even an empty usage.
        if (JsonValue::text(point, "usage") == usage) {
            meters[it.key()] = std::move(point);
        }
    }
    return meters;
}

QString MeterSelection::iconOf(const Json& point) {
    return ZelvoIcons::pointIconMap().value(JsonValue::text(point, "icon").value_or(QString()));
}

QString MeterSelection::nameOf(const Json& point) {
    return JsonValue::text(point, "name").value_or(QString());
}

// May include saved ids that are no longer meters; shown() drops those for display without
// touching the cell.
QStringList MeterSelection::selected() const {
    QStringList ids;
    const JsonSnapshot selection = cell_->value();
    if (!selection) {
        return ids;
    }
    for (auto it = selection->begin(); it != selection->end(); ++it) {
        if (it.value().is_boolean() && it.value().get<bool>()) {
            ids.append(JsonValue::fromStd(it.key()));
        }
    }
    return ids;
}

QStringList MeterSelection::shown() const {
    QStringList ids = selected();
    ids.removeIf([this](const QString& id) { return !meters_.contains(JsonValue::toStd(id)); });
    return ids;
}

// Replaces the whole selection, so excluded meters and saved ids that are no meters lose their
// choice: with a false, b true and z true, where z is no meter, a false and b true remain. An
// excluded meter offered again later starts unchosen.
void MeterSelection::rebuild(const QStringList& excluded) {
    const JsonSnapshot current = cell_->value();
    Json selection = Json::object();
    items_ = Json::object();
    for (auto it = meters_.begin(); it != meters_.end(); ++it) {
        if (excluded.contains(JsonValue::fromStd(it.key()))) {
            continue;
        }
        const bool chosen = isChosen(current, it.key());
        // The cell and the items get the same ids and the same state, so the sheet opens in step
        // with the cell.
        selection[it.key()] = chosen;
        items_[it.key()] = Json{{"label", JsonValue::toStd(nameOf(it.value()))},
                                {"icon", JsonValue::toStd(iconOf(it.value()))},
                                {"selected", chosen}};
    }
    cell_->set(JsonValue::snapshot(std::move(selection)));
}

QWidget* MeterSelection::sheetContent() const {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // The rows keep their height at the top; the room below stays empty.
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    // The items are empty until rebuild() has run, so a sheet made earlier would offer nothing.
    column->addWidget(new MultiSelection(cell_, items_));
    column->addStretch(1);
    area->setWidget(rows);
    KineticScroll::enable(area);
    return area;
}

void MeterSelection::takeSelection() {
    const JsonSnapshot selection = cell_->value();
    // The items do not follow the cell by themselves; until this runs they keep the state from the
    // last rebuild() or takeSelection().
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        it.value()["selected"] = isChosen(selection, it.key());
    }
}

#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;
class ZelvoController;

// The meters of one kind that a settings page offers, and which of them are
// chosen. The chosen ones live in a cell (id → selected) that the selection
// sheet writes and the page's list follows; ids saved earlier that are no
// longer such meters stay chosen until the sheet is opened.
class MeterSelection {
public:
    // meters: id → point attributes; saved: the ids the document holds.
    MeterSelection(Json meters, const QStringList& saved);

    // The controller's point list; an empty one without a controller.
    static QCoro::Task<std::optional<Json>>
    loadPointList(std::shared_ptr<ZelvoController> controller);
    // The points of the list whose "usage" is usage, in list order. The
    // controller's point data describes a point; the list's own entry stands
    // in for a point the session does not know.
    static Json metersOfUsage(ZelvoController* controller, const Json& pointList,
                              const QString& usage);
    // The kit's icon for a point's icon name.
    static QString iconOf(const Json& point);
    static QString nameOf(const Json& point);

    const Json& meters() const { return meters_; }
    const std::shared_ptr<StateCell<JsonSnapshot>>& cell() const { return cell_; }
    // What the sheet offers: id → {"label", "icon", "selected"}.
    const Json& items() const { return items_; }
    // The chosen ids in the selection's order.
    QStringList selected() const;
    // The chosen ids that are meters, for the page's list.
    QStringList shown() const;

    // Offers every meter but the excluded ones; each keeps its selection.
    void rebuild(const QStringList& excluded = {});
    // The sheet's content: the offered meters to tick, bound to the cell.
    QWidget* sheetContent() const;
    // Takes the sheet's outcome into the offered items.
    void takeSelection();

private:
    Json meters_;
    std::shared_ptr<StateCell<JsonSnapshot>> cell_;
    Json items_ = Json::object();
};

#include "state/cell_directory.h"

CellDirectory::CellDirectory()
    : logoutReason_(std::make_shared<LogoutReason>()),
      dateTimeInfo_(std::make_shared<DateTimeInfo>()) {}

void CellDirectory::set(const QString& name, std::shared_ptr<StateCellBase> cell) {
    cells_.insert(name, std::move(cell));
}

std::shared_ptr<StateCellBase> CellDirectory::find(const QString& name) const {
    return cells_.value(name);
}

void CellDirectory::clear() {
    cells_.clear();
}

void CellDirectory::publish(const QString& name, Json value) {
    JsonSnapshot snapshot = JsonValue::snapshot(std::move(value));
    if (const auto cell = find<JsonSnapshot>(name)) {
        cell->set(std::move(snapshot));
        return;
    }
    set(name, StateCell<JsonSnapshot>::of(std::move(snapshot)));
}

std::shared_ptr<StateCell<JsonSnapshot>> CellDirectory::jsonCell(const QString& name) {
    if (auto cell = find<JsonSnapshot>(name)) {
        return cell;
    }
    auto cell = StateCell<JsonSnapshot>::of(nullptr);
    set(name, cell);
    return cell;
}

Json CellDirectory::document(const QString& name) const {
    const auto cell = find<JsonSnapshot>(name);
    const JsonSnapshot value = cell ? cell->value() : nullptr;
    return value ? *value : Json::object();
}

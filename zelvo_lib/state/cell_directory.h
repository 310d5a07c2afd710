#pragma once

#include "state/date_time_info.h"
#include "state/json.h"
#include "state/logout_reason.h"
#include "state/state_cell.h"

#include <QHash>
#include <QString>

#include <memory>

// The named cells of a running program. A name keeps its cell for the
// directory's life: a later value is written into the cell that is there, so
// that every watcher sees it. The session's own two cells, the logout reason
// and the controller's clock, are always there.
class CellDirectory {
public:
    CellDirectory();

    void set(const QString& name, std::shared_ptr<StateCellBase> cell);
    // The cell under the name, or null.
    std::shared_ptr<StateCellBase> find(const QString& name) const;
    template <typename T> std::shared_ptr<StateCell<T>> find(const QString& name) const {
        return std::dynamic_pointer_cast<StateCell<T>>(find(name));
    }
    bool contains(const QString& name) const { return cells_.contains(name); }
    // Forgets every named cell; the session's two stay.
    void clear();

    // Publishes the document or series under the name: into the cell that
    // is there, so that its watchers see the new value, or a new cell.
    void publish(const QString& name, Json value);
    // The document or series cell under the name; an empty one is put there
    // when there is none, so that a watcher sees the first value published.
    std::shared_ptr<StateCell<JsonSnapshot>> jsonCell(const QString& name);
    // The document or series under the name; an empty object when there is
    // none.
    Json document(const QString& name) const;
    // Publishes a text (an image, a name) the same way.
    void publishText(const QString& name, QString text) { publishValue(name, std::move(text)); }
    // Publishes any other value the same way.
    template <typename T> void publishValue(const QString& name, T value) {
        if (const auto cell = find<T>(name)) {
            cell->set(std::move(value));
            return;
        }
        set(name, StateCell<T>::of(std::move(value)));
    }
    // The cell under the name; one holding an empty value is put there when
    // there is none, so that a watcher sees the first value published.
    template <typename T> std::shared_ptr<StateCell<T>> valueCell(const QString& name) {
        if (auto cell = find<T>(name)) {
            return cell;
        }
        auto cell = StateCell<T>::of(T{});
        set(name, cell);
        return cell;
    }

    const std::shared_ptr<LogoutReason>& logoutReason() const { return logoutReason_; }
    const std::shared_ptr<DateTimeInfo>& dateTimeInfo() const { return dateTimeInfo_; }

private:
    QHash<QString, std::shared_ptr<StateCellBase>> cells_;
    std::shared_ptr<LogoutReason> logoutReason_;
    std::shared_ptr<DateTimeInfo> dateTimeInfo_;
};

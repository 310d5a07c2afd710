#pragma once

#include "state/state_cell.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The cells one build of a page or widget uses. Watching a cell asks for the
// next build when it changes; the next build replaces this object, so the
// watches of an old build end with it.
class CellRef : public QObject {
    Q_OBJECT
public:
    explicit CellRef(std::function<void()> onWatchedChange, QObject* parent = nullptr);
    ~CellRef() override;

    template <typename T> const T& watch(const std::shared_ptr<StateCell<T>>& cell) {
        keep(cell);
        connections_.append(cell->watch(this, [this] {
            if (!disposed_) {
                onWatchedChange_();
            }
        }));
        return cell->value();
    }

    // Calls back with the previous and the new value on every change.
    template <typename T>
    void listen(const std::shared_ptr<StateCell<T>>& cell,
                std::function<void(const T& previous, const T& next)> callback) {
        keep(cell);
        auto previous = std::make_shared<T>(cell->value());
        StateCell<T>* source = cell.get();
        connections_.append(cell->watch(this, [this, source, previous, callback] {
            if (disposed_) {
                return;
            }
            T old = std::exchange(*previous, source->value());
            callback(old, *previous);
        }));
    }

    // Ends every watch at once; the object itself may still be running a call.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    void keep(std::shared_ptr<StateCellBase> cell) { cells_.push_back(std::move(cell)); }

    std::function<void()> onWatchedChange_;
    QList<QMetaObject::Connection> connections_;
    std::vector<std::shared_ptr<StateCellBase>> cells_;
    bool disposed_ = false;
};

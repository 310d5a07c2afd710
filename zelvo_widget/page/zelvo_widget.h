#pragma once

#include "page/cell_ref.h"
#include "state/state_cell.h"

#include <QWidget>

#include <memory>
#include <optional>

class BuildScheduler;

// The smaller base of the kit's list controls: a refresh cell and the cell
// reference of the latest build. Before the first build, read answers nothing
// and write does nothing.
class ZelvoWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZelvoWidget(QWidget* parent = nullptr);

    const std::shared_ptr<StateCell<qint64>>& refreshCell() const { return refreshCell_; }
    // Writes the time in milliseconds into the refresh cell: the widget rebuilds.
    void refresh();

    template <typename T> std::optional<T> read(const std::shared_ptr<StateCell<T>>& cell) const {
        if (!ref_) {
            return std::nullopt;
        }
        return cell->value();
    }
    template <typename T> void write(const std::shared_ptr<StateCell<T>>& cell, T value) {
        if (ref_) {
            cell->set(std::move(value));
        }
    }

    void rebuild();
    void markNeedsBuild();
    int buildCount() const { return buildCount_; }
    bool isBuilt() const { return ref_ != nullptr; }

protected:
    // Recomputes what the widget shows; the base step (a new cell reference
    // watching the refresh cell) has run before.
    virtual void build() {}
    // Reads a cell and rebuilds when it changes.
    template <typename T> const T& watch(const std::shared_ptr<StateCell<T>>& cell) {
        return ref_ ? ref_->watch(cell) : cell->value();
    }

private:
    void runBuild();

    std::shared_ptr<StateCell<qint64>> refreshCell_;
    CellRef* ref_ = nullptr;
    BuildScheduler* scheduler_;
    int buildCount_ = 0;
};

#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// The outcome of an asynchronous operation as a cell value.
struct OperationState {
    enum class Status { Loading, Failed, Done };
    Status status = Status::Loading;
    Json value;

    bool operator==(const OperationState& other) const {
        return status == other.status && value == other.value;
    }
};

// An asynchronous operation whose outcome lives in a cell: it starts when the
// cell is first read or watched, and the cell keeps the outcome while this
// object lives. Nothing means failure, and so does an exception.
class OperationCell : public QObject {
    Q_OBJECT
public:
    using Operation = std::function<QCoro::Task<std::optional<Json>>()>;

    explicit OperationCell(Operation operation, QObject* parent = nullptr);

    const std::shared_ptr<StateCell<OperationState>>& cell() const { return cell_; }

private:
    QCoro::Task<> run();

    Operation operation_;
    std::shared_ptr<StateCell<OperationState>> cell_;
};

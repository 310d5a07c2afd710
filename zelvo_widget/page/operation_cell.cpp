#include "page/operation_cell.h"

#include <QPointer>

OperationCell::OperationCell(Operation operation, QObject* parent)
    : QObject(parent), operation_(std::move(operation)) {
    cell_ = std::make_shared<StateCell<OperationState>>([self = QPointer<OperationCell>(this)] {
        // Started on the next turn: an operation that completes at once must
        // not write the cell while it is still being initialised.
        if (self) {
            QMetaObject::invokeMethod(
                self, [self] { self->run(); }, Qt::QueuedConnection);
        }
        return OperationState{};
    });
}

QCoro::Task<> OperationCell::run() {
    QPointer<OperationCell> self(this);
    std::optional<Json> result;
    try {
        result = co_await operation_();
    } catch (...) {
        result.reset();
    }
    if (!self) {
        co_return;
    }
    if (result) {
        cell_->set(OperationState{OperationState::Status::Done, std::move(*result)});
    } else {
        cell_->set(OperationState{OperationState::Status::Failed, Json()});
    }
}

#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <optional>

// Carries exactly one reply message to one waiting request.
class ReplyChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Later deliveries are ignored.
    void deliver(Json message);

    // The reply, or nothing when none came within the time-out.
    QCoro::Task<std::optional<Json>> wait(std::chrono::milliseconds timeout);

Q_SIGNALS:
    void delivered();

private:
    std::optional<Json> message_;
};

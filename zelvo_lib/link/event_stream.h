#pragma once

#include "state/json.h"

#include <QObject>

#include <deque>
#include <optional>

// The controller's stream of packets: its connections add, the controller
// takes them one by one. Once closed it takes nothing more.
class EventStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(Json packet);
    std::optional<Json> take();
    void close();
    bool isClosed() const { return closed_; }

Q_SIGNALS:
    void available();

private:
    std::deque<Json> queue_;
    bool closed_ = false;
};

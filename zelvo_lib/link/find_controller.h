#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUdpSocket>

#include <chrono>

// Finds controllers on the local network: one broadcast request, then the
// answers that arrive while the list is open.
class FindController : public QObject {
    Q_OBJECT
public:
    // An empty list of target models accepts every model.
    explicit FindController(QStringList targetModels, QObject* parent = nullptr);

    // Broadcasts, waits, and answers MAC address → controller record.
    QCoro::Task<Json> getList(std::chrono::milliseconds wait);

    // Starts listening, then sends the request; failures leave the list empty.
    void find();

    // Stops listening and answers what was found.
    Json list();

private:
    void listen();
    void readAnswers();
    void takeAnswer(const QByteArray& payload, const QHostAddress& sender);

    QStringList targetModels_;
    QPointer<QUdpSocket> receiver_;
    Json found_ = Json::object();
};

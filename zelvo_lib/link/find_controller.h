#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <string>

// Finds controllers on the local network: one request to the destination
// (the broadcast address unless the installation names a subnet's broadcast
// or a single host), then the answers that arrive while the list is open.
// Anyone on the network can answer, so what a flood can cost is bounded:
// a few datagrams per pass of the event loop and a fixed number of answers.
class FindController : public QObject {
    Q_OBJECT
public:
    static constexpr int maxDatagramsPerPass = 32;
    static constexpr std::size_t maxAnswers = 256;

    // An empty list of target models accepts every model.
    explicit FindController(QStringList targetModels,
                            QHostAddress destination = QHostAddress(QHostAddress::Broadcast),
                            QObject* parent = nullptr);

    // Sends the request, waits, and answers MAC address → controller record.
    // Given the MAC address of the controller looked for, the list closes
    // as soon as that one has answered.
    QCoro::Task<Json> getList(std::chrono::milliseconds wait, QString lookedFor = {});

    // Starts listening, then sends the request; failures leave the list empty.
    void find();

    // Stops listening and answers what was found.
    Json list();
    // One answer datagram from sender: a controller of a target model joins
    // the list (or replaces its entry) while the list has room.
    void takeAnswer(const QByteArray& payload, const QHostAddress& sender);

private:
    void listen();
    void readAnswers();

    QStringList targetModels_;
    QHostAddress destination_;
    QPointer<QUdpSocket> receiver_;
    QPointer<QTimer> closing_;
    std::string lookedFor_;
    Json found_ = Json::object();
};

/*
 * Runs one discovery round over UDP: getList() opens the answer socket before it sends the
 * request, waits on a single-shot timer and returns what came in. Answers reach takeAnswer()
 * through readAnswers(), on readyRead or in the last pass that list() makes, and gather in found_
 * by MAC address. closing_ points at the timer inside getList()'s frame, which lets an awaited
 * answer end the wait early.
 */
#include "link/find_controller.h"

#include "link/controller_ports.h"

#include <QCoro/QCoroTimer>
#include <QNetworkDatagram>

namespace {

// Answers are a few hundred bytes; anything bigger is not a controller's.
constexpr qint64 maxAnswerBytes = 4096;

} // namespace

FindController::FindController(QStringList targetModels, QHostAddress destination, QObject* parent)
    : QObject(parent), targetModels_(std::move(targetModels)),
      destination_(std::move(destination)) {}

QCoro::Task<Json> FindController::getList(std::chrono::milliseconds wait, QString lookedFor) {
    QPointer<FindController> self(this);
    lookedFor_ = JsonValue::toStd(lookedFor);
    QTimer timer;
    timer.setSingleShot(true);
    closing_ = &timer;
    find();
    timer.start(wait);
    co_await timer;
    // The object may be deleted while the timer runs; after that no member may be touched, so the
    // result is an empty object.
    if (!self) {
        co_return Json::object();
    }
    // Cleared before list(), whose last read may still meet the awaited answer and would restart
    // the finished timer.
    closing_ = nullptr;
    co_return list();
}

void FindController::find() {
    listen();
    const ControllerPorts& ports = ControllerPorts::current();
    QUdpSocket sender;
    if (!sender.bind(QHostAddress::AnyIPv4, ports.discoveryRequest,
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        return;
    }
    sender.writeDatagram(QByteArrayLiteral(R"({"model":"all"})"), destination_,
                         ports.discoveryRequest);
}

void FindController::listen() {
    found_ = Json::object();
    if (receiver_) {
        return;
    }
    receiver_ = new QUdpSocket(this);
    if (!receiver_->bind(QHostAddress::AnyIPv4, ControllerPorts::current().discoveryAnswer,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        // The QPointer becomes null by itself, so list() skips the closing and a later listen()
        // tries to bind again.
        delete receiver_;
        return;
    }
    connect(receiver_, &QUdpSocket::readyRead, this, &FindController::readAnswers);
}

// Datagrams left over are read in the next pass: the socket reports them again.
void FindController::readAnswers() {
    for (int read = 0; read < maxDatagramsPerPass && receiver_ && receiver_->hasPendingDatagrams();
         ++read) {
        const QNetworkDatagram datagram = receiver_->receiveDatagram(maxAnswerBytes);
        takeAnswer(datagram.data(), datagram.senderAddress());
    }
}

void FindController::takeAnswer(const QByteArray& payload, const QHostAddress& sender) {
    const auto answer = JsonText::parse(payload);
    if (!answer || !answer->is_object()) {
        return;
    }
    const auto model = JsonValue::text(*answer, "model");
    const auto mac = JsonValue::text(*answer, "macaddr");
    if (!model || !mac || (!targetModels_.isEmpty() && !targetModels_.contains(*model))) {
        return;
    }
    const std::string key = JsonValue::toStd(*mac);
    // At 256 entries a new MAC address is turned away, while one already listed can still refresh
    // its record.
    if (found_.size() >= maxAnswers && !found_.contains(key)) {
        return;
    }
    bool isIpv4 = false;
    const quint32 ipv4 = sender.toIPv4Address(&isIpv4);
    Json record = Json::object();
    record["model"] = JsonValue::toStd(*model);
    record["version"] = JsonValue::toStd(JsonValue::text(*answer, "version").value_or(QString()));
    record["macaddr"] = JsonValue::toStd(*mac);
    record["name"] = JsonValue::toStd(JsonValue::text(*answer, "name").value_or(QString()));
    record["ipaddr"] = JsonValue::toStd(isIpv4 ? QHostAddress(ipv4).toString() : QString());
    found_[key] = std::move(record);
    if (closing_ && !lookedFor_.empty() && key == lookedFor_) {
        // Zero milliseconds fires on a later pass of the event loop, so getList() does not resume
        // inside the loop of readAnswers().
        closing_->start(0);
    }
}

Json FindController::list() {
    if (receiver_) {
        readAnswers();
        receiver_->close();
        receiver_->deleteLater();
        receiver_ = nullptr;
    }
    return found_;
}

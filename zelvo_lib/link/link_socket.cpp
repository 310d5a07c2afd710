/*
 * Runs web sockets on one shared thread, away from their callers. The public methods post their
 * work to that thread, where socket_ is created and used, and results come back as signals. An
 * open ends in one opened signal, true or false; after a successful one, ended and failed report
 * what happens to the connection.
 */
#include "link/link_socket.h"

#include <QCoreApplication>
#include <QThread>
#include <QWebSocket>

#include <mutex>

namespace {

QThread* linkThread = nullptr;

void stopLinkThread() {
    // The event loop must end and the thread finish before the delete, since a running QThread
    // must not be destroyed.
    linkThread->quit();
    linkThread->wait();
    delete linkThread;
    linkThread = nullptr;
}

// One thread for every link of the process, stopped when the application goes
// (the sockets still on it are deleted as it finishes) and made again for the
// next one.
QThread* startedLinkThread() {
    // Links may be made from several threads; the lock lets only one of them create the thread.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (linkThread == nullptr) {
        linkThread = new QThread;
        linkThread->setObjectName(QStringLiteral("link"));
        linkThread->start();
        // Qt runs a post routine once, so it is registered anew with each thread made.
        qAddPostRoutine(stopLinkThread);
    }
    return linkThread;
}

} // namespace

// The timer is a child of this object, so moveToThread in make takes it along to the link thread.
LinkSocket::LinkSocket(qint64 maxMessageBytes)
    : maxMessageBytes_(maxMessageBytes), openTimer_(this) {
    openTimer_.setSingleShot(true);
    QObject::connect(&openTimer_, &QTimer::timeout, this, [this] {
        socket_->abort();
        finishOpen(false);
    });
}

LinkSocket* LinkSocket::make(qint64 maxMessageBytes) {
    auto* link = new LinkSocket(maxMessageBytes);
    link->moveToThread(startedLinkThread());
    return link;
}

void LinkSocket::open(const QUrl& url, std::chrono::milliseconds timeout) {
    // Called from another thread, this is queued and returns at once, hence the captures by value.
    // Queued calls from one thread run in the order they were made.
    QMetaObject::invokeMethod(this, [this, url, timeout] { startOpen(url, timeout); });
}

void LinkSocket::send(const QString& text) {
    QMetaObject::invokeMethod(this, [this, text] {
        if (socket_ != nullptr) {
            socket_->sendTextMessage(text);
        }
    });
}

void LinkSocket::close() {
    QMetaObject::invokeMethod(this, [this] {
        if (socket_ != nullptr) {
            socket_->close();
        }
    });
}

void LinkSocket::end() {
    QMetaObject::invokeMethod(this, [this] {
        if (socket_ != nullptr) {
            // Disconnecting first keeps the abort from emitting ended or failed for a link its
            // owner has given up.
            socket_->disconnect(this);
            socket_->abort();
        }
        deleteLater();
    });
}

void LinkSocket::startOpen(const QUrl& url, std::chrono::milliseconds timeout) {
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_->setMaxAllowedIncomingMessageSize(maxMessageBytes_);
    socket_->setMaxAllowedIncomingFrameSize(maxMessageBytes_);
    QObject::connect(socket_, &QWebSocket::connected, this, [this] { finishOpen(true); });
    QObject::connect(socket_, &QWebSocket::textMessageReceived, this, &LinkSocket::textReceived);
    // The same signal means a failed attempt while opening and a lost connection afterwards;
    // opening_ decides which is reported.
    QObject::connect(socket_, &QWebSocket::disconnected, this, [this] {
        if (opening_) {
            finishOpen(false);
        } else {
            Q_EMIT ended();
        }
    });
    QObject::connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this] {
                         if (opening_) {
                             socket_->abort();
                             finishOpen(false);
                         } else {
                             Q_EMIT failed(socket_->errorString());
                         }
                     });
    opening_ = true;
    openTimer_.start(timeout);
    socket_->open(url);
}

void LinkSocket::finishOpen(bool connected) {
    // An abort can raise disconnected and so come back here; the flag lets only the first outcome
    // through.
    if (!opening_) {
        return;
    }
    opening_ = false;
    openTimer_.stop();
    Q_EMIT opened(connected);
}

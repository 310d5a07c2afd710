#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QWebSocket;

// A WebSocket kept on the link thread: the frames of a large message are read,
// joined and converted there, so a peer's 16 MiB texts never hold up the
// screen. The owner drives it from its own thread (each call is queued to the
// link thread) and hears back through the signals, which arrive in the order
// the socket raised them.
class LinkSocket : public QObject {
    Q_OBJECT
public:
    // Made on the link thread. The owner ends it with end(), never deletes it.
    static LinkSocket* make(qint64 maxMessageBytes);

    void open(const QUrl& url, std::chrono::milliseconds timeout);
    void send(const QString& text);
    void close();
    // Aborts the socket and deletes this on the link thread; no signal after it is meant.
    void end();

Q_SIGNALS:
    // Once per open(): connected, or refused, failed or timed out.
    void opened(bool connected);
    void textReceived(const QString& text);
    // An error after the socket opened.
    void failed(const QString& error);
    // The open socket went.
    void ended();

private:
    explicit LinkSocket(qint64 maxMessageBytes);

    void startOpen(const QUrl& url, std::chrono::milliseconds timeout);
    void finishOpen(bool connected);

    qint64 maxMessageBytes_;
    QWebSocket* socket_ = nullptr;
    QTimer openTimer_;
    bool opening_ = false;
};

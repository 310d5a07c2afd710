#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QSslSocket;

// One answer of the web host.
struct HttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

// One HTTP/1.1 exchange on an accepted connection: reads one request,
// bounded in size, asks the handler for the answer, writes it and closes.
// It ends with its connection, and closes a connection that stays silent.
class HttpExchange : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maxRequestBytes = 16 * 1024;
    static constexpr int idleTimeoutMs = 10000;

    // The answer to a method and a path (without query); nothing closes the
    // connection without an answer.
    using Handler =
        std::function<std::optional<HttpAnswer>(const QByteArray& method, const QByteArray& path)>;

    // Takes the socket over.
    HttpExchange(QSslSocket* socket, Handler handler, QObject* parent = nullptr);

private:
    void readAvailable();
    void respond(const HttpAnswer& answer);
    void drop();

    QSslSocket* m_socket;
    Handler m_handler;
    QByteArray m_buffer;
    QTimer m_idle;
    bool m_done = false;
};

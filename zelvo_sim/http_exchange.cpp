/*
 * Serves one request on one socket, then closes. Bytes gather in m_buffer until the blank line
 * after the headers; the request line is then checked, and its method and path go to the handler.
 * An answer is written by respond(), while no answer ends in drop(). Both set m_done, after which
 * further input is thrown away. The exchange owns the socket and deletes itself once it
 * disconnects.
 */
#include "http_exchange.h"

#include <QList>
#include <QSslSocket>

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    default:
        return "Unknown";
    }
}

HttpAnswer badRequest() {
    return HttpAnswer{400, "text/plain; charset=utf-8", "bad request\n"};
}

} // namespace

HttpExchange::HttpExchange(QSslSocket* socket, Handler handler, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)) {
    m_socket->setParent(this);
    connect(m_socket, &QSslSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(m_socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &HttpExchange::drop);
    // Arriving bytes do not renew this, so it bounds the whole wait for a request.
    m_idle.start(idleTimeoutMs);
    // Bytes that came in before the connect above may raise no further signal.
    readAvailable();
}

void HttpExchange::readAvailable() {
    if (m_done) {
        m_socket->readAll();
        return;
    }
    // One byte past the limit is enough to tell a request that is too long from one that just
    // fits.
    m_buffer += m_socket->read(maxRequestBytes + 1 - m_buffer.size());
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > maxRequestBytes) {
            respond(badRequest());
        }
        return;
    }
    // "GET /path?query HTTP/1.1"; the headers say nothing this host needs.
    const QList<QByteArray> parts = m_buffer.left(m_buffer.indexOf("\r\n")).split(' ');
    if (parts.size() != 3 || !parts.at(1).startsWith('/') || !parts.at(2).startsWith("HTTP/1.")) {
        respond(badRequest());
        return;
    }
    QByteArray path = parts.at(1);
    const qsizetype query = path.indexOf('?');
    if (query >= 0) {
        path.truncate(query);
    }
    const std::optional<HttpAnswer> answer = m_handler(parts.at(0), path);
    if (answer) {
        respond(*answer);
    } else {
        drop();
    }
}

void HttpExchange::respond(const HttpAnswer& answer) {
    m_done = true;
    // Started anew so that a peer that does not take the answer is dropped in the end.
    m_idle.start(idleTimeoutMs);
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    m_socket->write(head + answer.body);
    // Sends what is written, then closes.
    m_socket->disconnectFromHost();
}

void HttpExchange::drop() {
    m_done = true;
    m_socket->abort();
    deleteLater();
}

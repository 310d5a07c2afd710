#pragma once

#include "http_exchange.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <optional>

class FaultSwitches;
class QSslServer;

// The maker's web host as the dashboard reaches it: HTTPS with a throw-away
// authority, the tips document and the QR registration pages. The faults
// decide how the tips are answered and which version they carry.
class WebHost : public QObject {
    Q_OBJECT

public:
    static constexpr QByteArrayView tipsPath{"/tips/tips.json"};
    static constexpr QByteArrayView qrScanPath{"/QRscan/"};
    static constexpr QByteArrayView qrImagePath{"/QRscan/qr_image.html"};
    // What the scan page's link fetches: the registration file, a program
    // and a registration file of 1 MiB.
    static constexpr QByteArrayView registrationPath{"/QRscan/download/registration"};
    static constexpr QByteArrayView programPath{"/QRscan/download/program"};
    static constexpr QByteArrayView oversizedPath{"/QRscan/download/oversized"};
    static constexpr qsizetype oversizedBytes = 1024 * 1024;

    explicit WebHost(const FaultSwitches* faults, QObject* parent = nullptr);

    // Makes the certificates, writes the authority's PEM into authorityFile
    // and listens; port 0 takes any free port.
    bool start(const QHostAddress& address, quint16 port, const QString& authorityFile,
               QString* error = nullptr);
    quint16 port() const { return m_port; }
    // "https://ADDRESS:PORT" of the bound socket.
    QString url() const;
    // The absolute path of the authority's PEM.
    QString authorityFile() const { return m_authorityFile; }

    // The registration file the scan page hands over, and its name.
    void setRegistration(const QString& fileName, const QByteArray& content);

    // The answer to a request; nothing closes the connection without one.
    std::optional<HttpAnswer> answer(const QByteArray& method, const QByteArray& path) const;

private:
    void acceptPending();
    QByteArray scanPage() const;

    const FaultSwitches* m_faults;
    QSslServer* m_server;
    QHostAddress m_address;
    quint16 m_port = 0;
    QString m_authorityFile;
    QString m_registrationName;
    QByteArray m_registration;
};

#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <optional>

// A throw-away certificate authority and one server certificate signed by
// it, made afresh at every start: the web host speaks TLS that a client
// verifies once it trusts the authority, and no key outlives the run.
class WebAuthority {
public:
    static constexpr int validDays = 397;

    // The server certificate names 127.0.0.1 and localhost, and also the
    // extra address when it is a single other address. Nothing when OpenSSL
    // fails.
    static std::optional<WebAuthority> make(const QHostAddress& extra = {});

    QByteArray authorityPem() const { return m_authorityPem; }
    QByteArray serverCertificatePem() const { return m_serverCertificatePem; }
    // Unencrypted PKCS#8.
    QByteArray serverKeyPem() const { return m_serverKeyPem; }

private:
    WebAuthority(QByteArray authority, QByteArray certificate, QByteArray key);

    QByteArray m_authorityPem;
    QByteArray m_serverCertificatePem;
    QByteArray m_serverKeyPem;
};

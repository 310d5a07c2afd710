#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// The certificates of the installation's web_ca_file as the only authorities.
// A browser with a store of its own refuses the web host of a private
// authority; this decides whether such a refused chain is still good.
class WebHostTrust {
public:
    // Reads the PEM file once; a file that is missing, too big or holds no
    // certificate trusts nothing.
    explicit WebHostTrust(const QString& caFile);

    bool hasAuthorities() const { return !authorities_.isEmpty(); }

    // Whether the chain (the server's certificate first, then whatever the
    // server sent with it) leads to one of the file's certificates, is valid
    // now, may serve a TLS server and names host: a DNS name in ASCII form or
    // an IP address. The system's authorities play no part.
    bool verifies(const QList<QSslCertificate>& chain, const QString& host) const;

private:
    QList<QSslCertificate> authorities_;
};

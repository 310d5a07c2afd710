#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// Downloads JSON documents from the maker's web host over TLS. Verification
// stays on: the system's authorities are trusted, and besides them the
// certificates of the installation's web_ca_file.
class WebHostClient {
public:
    static constexpr std::chrono::milliseconds defaultTransferTimeout{30000};
    // A document bigger than this counts as a failed download.
    static constexpr qint64 maxBodyBytes = 4 * 1024 * 1024;
    // A certificate file bigger than this is not read.
    static constexpr qint64 maxCaFileBytes = 1024 * 1024;
    static constexpr QLatin1StringView tipsPath{"/tips/tips.json"};

    // Either the document (an object) or why there is none: the network's
    // error text, "HTTP 500", "not JSON", "not a JSON object", …
    struct Reply {
        std::optional<Json> document;
        QString error;
    };
    // Either the body or why there is none.
    struct FileReply {
        std::optional<QByteArray> content;
        QString error;
        bool tooLarge = false;
    };

    WebHostClient(QString webHost, QSslConfiguration ssl,
                  std::chrono::milliseconds transferTimeout = defaultTransferTimeout);

    // "https://<web host>/<path>"; the web host may carry a port
    // ("host:port"). An invalid URL when the two make none.
    static QUrl url(const QString& webHost, const QString& path);
    // The system's authorities and those of the PEM file (when named). A file
    // that cannot be read or holds no certificate adds nothing and prints one
    // console line.
    static QSslConfiguration sslConfiguration(const QString& caFile);

    // GET over TLS, bounded in time and size, decoded as UTF-8 JSON that must
    // be an object. Prints nothing: the caller reports failures. The client
    // may go away while this runs.
    QCoro::Task<Reply> getJsonObject(QString path) const;
    QCoro::Task<Reply> getTips() const;
    // GET of any address over TLS with the same trust, bounded in time and
    // to maxBytes, following redirects within the address's origin only.
    QCoro::Task<FileReply> getFile(QUrl url, qint64 maxBytes) const;

private:
    static QCoro::Task<Reply> fetch(QUrl url, QSslConfiguration ssl,
                                    std::chrono::milliseconds transferTimeout);
    static QCoro::Task<FileReply> fetchBytes(QUrl url, QSslConfiguration ssl,
                                             std::chrono::milliseconds transferTimeout,
                                             qint64 maxBytes,
                                             QNetworkRequest::RedirectPolicy redirects);

    QString webHost_;
    QSslConfiguration ssl_;
    std::chrono::milliseconds transferTimeout_;
};

/*
 * Fetches JSON objects and files over HTTPS with bounds on size and time. getTips() and
 * getJsonObject() build an address with url() and pass through fetch(), which parses the body,
 * while getFile() goes straight to fetchBytes() with a whole URL. fetchBytes() makes a network
 * manager for each request, and failures come back as error text inside the reply. The request
 * coroutines take their settings by value and use no member, so they do not depend on the client
 * staying alive.
 */
#include "link/web_host_client.h"

#include "state/console_log.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>

#include <memory>

namespace {

// The manager, and with it the reply, goes only once control is back in the
// event loop: the coroutine resumes while the reply is still emitting
// "finished". Its signals are cut first, so nothing resumes a coroutine that
// has ended.
struct DeleteLater {
    void operator()(QNetworkAccessManager* manager) const {
        // Replies are children of their manager, so this finds them, and they are deleted along
        // with it.
        const QList<QNetworkReply*> replies = manager->findChildren<QNetworkReply*>();
        for (QNetworkReply* reply : replies) {
            reply->disconnect();
        }
        manager->deleteLater();
    }
};

WebHostClient::Reply failure(const QString& error) {
    return WebHostClient::Reply{std::nullopt, error};
}

} // namespace

WebHostClient::WebHostClient(QString webHost, QSslConfiguration ssl,
                             std::chrono::milliseconds transferTimeout)
    : webHost_(std::move(webHost)), ssl_(std::move(ssl)), transferTimeout_(transferTimeout) {}

QUrl WebHostClient::url(const QString& webHost, const QString& path) {
    QUrl url(QStringLiteral("https://") + webHost, QUrl::StrictMode);
    // Only a host with an optional port passes: "host:8443" is taken, while "user@host", "host/"
    // and "host?x" give an empty URL.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        !url.path().isEmpty() || url.hasQuery() || url.hasFragment()) {
        return {};
    }
    // setPath() reads the text as a plain path, so a question mark in it is encoded and starts no
    // query.
    url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    return url;
}

QSslConfiguration WebHostClient::sslConfiguration(const QString& caFile) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (caFile.isEmpty()) {
        return ssl;
    }
    QList<QSslCertificate> extra;
    QFile file(caFile);
    // The read is bounded as well as the size, so a file that grows in between costs no more. An
    // unreadable file, one too big and one without PEM certificates all end in the same message
    // below.
    if (file.open(QIODevice::ReadOnly) && file.size() <= maxCaFileBytes) {
        extra = QSslCertificate::fromData(file.read(maxCaFileBytes), QSsl::Pem);
    }
    if (extra.isEmpty()) {
        ConsoleLog::line(QStringLiteral("ERR: web_ca_file holds no readable certificate; only "
                                        "the system's authorities are trusted"));
        return ssl;
    }
    // Naming authorities ends the loading of the system's on demand, so they
    // are named too.
    ssl.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    return ssl;
}

QCoro::Task<WebHostClient::Reply> WebHostClient::getJsonObject(QString path) const {
    return fetch(url(webHost_, path), ssl_, transferTimeout_);
}

QCoro::Task<WebHostClient::Reply> WebHostClient::getTips() const {
    return getJsonObject(QString(tipsPath));
}

QCoro::Task<WebHostClient::FileReply> WebHostClient::getFile(QUrl url, qint64 maxBytes) const {
    // Redirects stay on the same scheme, host and port here; fetch() also follows them to other
    // hosts as long as they remain on HTTPS.
    return fetchBytes(std::move(url), ssl_, transferTimeout_, maxBytes,
                      QNetworkRequest::SameOriginRedirectPolicy);
}

QCoro::Task<WebHostClient::Reply> WebHostClient::fetch(QUrl url, QSslConfiguration ssl,
                                                       std::chrono::milliseconds transferTimeout) {
    if (!url.isValid()) {
        co_return failure(QStringLiteral("not a web host address"));
    }
    const FileReply body =
        co_await fetchBytes(std::move(url), std::move(ssl), transferTimeout, maxBodyBytes,
                            QNetworkRequest::NoLessSafeRedirectPolicy);
    if (body.tooLarge) {
        co_return failure(QStringLiteral("document larger than %1 bytes").arg(maxBodyBytes));
    }
    if (!body.content) {
        co_return failure(body.error);
    }
    std::optional<Json> document = JsonText::parse(*body.content);
    if (!document) {
        co_return failure(QStringLiteral("not JSON"));
    }
    if (!document->is_object()) {
        co_return failure(QStringLiteral("not a JSON object"));
    }
    co_return Reply{std::move(document), QString()};
}

QCoro::Task<WebHostClient::FileReply>
WebHostClient::fetchBytes(QUrl url, QSslConfiguration ssl,
                          std::chrono::milliseconds transferTimeout, qint64 maxBytes,
                          QNetworkRequest::RedirectPolicy redirects) {
    const auto failed = [](const QString& error, bool tooLarge = false) {
        return FileReply{std::nullopt, error, tooLarge};
    };
    if (!url.isValid() || url.scheme() != QLatin1StringView("https")) {
        co_return failed(QStringLiteral("not a web host address"));
    }
    const std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    // This limits the time without any progress, not the length of the whole transfer.
    request.setTransferTimeout(int(transferTimeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = manager->get(request);
    // Shared with the handler, which may outlive this frame until the
    // manager goes.
    const auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge, maxBytes](qint64 received, qint64 total) {
                         // total is -1 while the length is unknown. With maxBytes 1000, an
                         // announced 5000 stops the transfer at the first signal, an unannounced
                         // body once more than 1000 bytes have come.
                         if (!*tooLarge && (received > maxBytes || total > maxBytes)) {
                             *tooLarge = true;
                             // abort() emits finished at once, which would resume the coroutine
                             // inside this handler, so the call is queued.
                             QMetaObject::invokeMethod(reply, &QNetworkReply::abort,
                                                       Qt::QueuedConnection);
                         }
                     });
    co_await reply;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested first because the handler's abort would otherwise read as a timeout below.
    // bytesAvailable() catches an oversized body that the handler did not report.
    if (*tooLarge || reply->bytesAvailable() > maxBytes) {
        co_return failed(QStringLiteral("larger than %1 bytes").arg(maxBytes), true);
    }
    // An HTTP error sets error() as well, so the status goes first and gives "HTTP 404". Without
    // any response, as when the connection is refused, status is invalid and the checks below
    // decide.
    if (status.isValid() && status.toInt() != 200) {
        co_return failed(QStringLiteral("HTTP ") + status.toString());
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Nothing else here cancels a reply.
        co_return failed(QStringLiteral("transfer timed out"));
    }
    if (reply->error() != QNetworkReply::NoError) {
        co_return failed(reply->errorString());
    }
    co_return FileReply{reply->read(maxBytes), QString(), false};
}

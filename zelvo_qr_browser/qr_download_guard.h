#pragma once

#include "link/web_host_client.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

class QDir;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

// Takes only what a scan hands over: a registration file (".qrc", at most
// maxBytes) offered by a page of the maker's web host, from the web host
// itself or made by its page (a blob). The web host's files are fetched with
// the program's own trust in the web host (its web_ca_file included), a
// page's blob by the engine into a private folder. The file then goes into
// the registration folder under a name that no other file there has.
// Everything else is refused; nothing that arrives is ever opened or run.
class QrDownloadGuard : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 64 * 1024;

    // Watches the profile's downloads; folder is where registration files go.
    QrDownloadGuard(QWebEngineProfile* profile, QString webHost, const QString& caFile,
                    QString folder, QObject* parent = nullptr);

    // The offered name made safe for the folder ("registration.qrc" when
    // nothing is left of it), numbered " (1)", " (2)"… past taken names.
    static QString freeName(const QDir& folder, const QString& offered);
    // Whether the address is the web host's own, or a blob made by one of
    // its pages.
    static bool isMakersFile(const QUrl& url, const QString& webHost);

Q_SIGNALS:
    void saved(const QString& path);
    // One line for each download that was not saved.
    void refused(const QString& line);

private:
    void take(QWebEngineDownloadRequest* download);
    QCoro::Task<> fetch(QUrl url, QString name);
    void watch(QWebEngineDownloadRequest* download);
    void finish(QWebEngineDownloadRequest* download);
    void store(const QString& name, const QUrl& url, const QByteArray& content);
    void refuse(const QString& name, const QUrl& url, const QString& why);

    QString webHost_;
    QString folder_;
    WebHostClient client_;
    QTemporaryDir staging_;
};

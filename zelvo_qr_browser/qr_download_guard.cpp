/*
 * Lets registration files from the configured host into one folder and refuses every other
 * download. take sorts the requests: https files are cancelled in the engine and fetched again by
 * the program's own client, while blobs, which exist only inside the engine, are downloaded into a
 * staging folder. Both ways end in store, which picks a free name and writes the file, or in
 * refuse. The size limit is checked along both ways, and each result leaves as a saved or refused
 * signal.
 */
#include "qr_download_guard.h"

#include "qr_browser_policy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

constexpr QLatin1StringView suffix{".qrc"};
// Enough numbered names for any folder a person keeps.
constexpr int maxNumber = 999;

QString offeredName(const QWebEngineDownloadRequest* download) {
    // Keeps only the last part of the suggested name, so a path in it has no effect.
    return QFileInfo(download->suggestedFileName()).fileName();
}

} // namespace

QrDownloadGuard::QrDownloadGuard(QWebEngineProfile* profile, QString webHost, const QString& caFile,
                                 QString folder, QObject* parent)
    : QObject(parent), webHost_(std::move(webHost)), folder_(std::move(folder)),
      client_(webHost_, WebHostClient::sslConfiguration(caFile)) {
    connect(profile, &QWebEngineProfile::downloadRequested, this, &QrDownloadGuard::take);
}

// Gives a name that was free when checked; the caller must still open it in a way that fails if
// the file has appeared since. For "café.qrc" the stem becomes "caf_", and if "caf_.qrc" exists
// the result is "caf_ (1).qrc". When all numbers are taken, the last name tried comes back
// although it exists.
QString QrDownloadGuard::freeName(const QDir& folder, const QString& offered) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 ._()-]"));
    QString stem = QFileInfo(offered).fileName();
    if (stem.endsWith(suffix, Qt::CaseInsensitive)) {
        stem.chop(suffix.size());
    }
    stem.replace(unsafe, QStringLiteral("_"));
    // No hidden files, and no names that end in a dot or a space.
    while (stem.startsWith(QLatin1Char('.'))) {
        stem.remove(0, 1);
    }
    while (stem.endsWith(QLatin1Char('.')) || stem.endsWith(QLatin1Char(' '))) {
        stem.chop(1);
    }
    // Reached for names such as ".qrc" or "...", of which nothing is left.
    if (stem.trimmed().isEmpty()) {
        stem = QStringLiteral("registration");
    }
    QString name = stem + suffix;
    for (int number = 1; QFileInfo::exists(folder.filePath(name)) && number <= maxNumber;
         ++number) {
        // Percent signs were replaced above, so the stem cannot hold a placeholder that the later
        // arg calls would fill.
        name = QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix);
    }
    return name;
}

bool QrDownloadGuard::isMakersFile(const QUrl& url, const QString& webHost) {
    if (url.scheme() == QLatin1StringView("blob")) {
        // "blob:https://host:port/uuid": the page's origin, then the blob's id.
        return QrBrowserPolicy::isMakersPage(QUrl(url.path(), QUrl::StrictMode), webHost);
    }
    return QrBrowserPolicy::isMakersPage(url, webHost);
}

void QrDownloadGuard::take(QWebEngineDownloadRequest* download) {
    const QString name = offeredName(download);
    const QUrl url = download->url();
    const QWebEnginePage* page = download->page();
    QString why;
    // Both the file and the page that asked for it must belong to the host, and a download without
    // a page is refused. The first failing test gives the reason reported.
    if (!isMakersFile(url, webHost_) || !page ||
        !QrBrowserPolicy::isMakersPage(page->url(), webHost_)) {
        why = QStringLiteral("not from the maker's web host");
    } else if (download->isSavePageDownload() || !name.endsWith(suffix, Qt::CaseInsensitive)) {
        why = QStringLiteral("not a registration file");
    } else if (download->totalBytes() > maxBytes) {
        why = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    }
    if (!why.isEmpty()) {
        download->cancel();
        refuse(name, url, why);
    } else if (url.scheme() == QLatin1StringView("https")) {
        // The engine trusts only its own authorities; the program also those
        // of the installation.
        download->cancel();
        QCoro::connect(fetch(url, name), this, [] {});
    } else {
        watch(download);
    }
}

// The arguments are taken by value because the coroutine goes on after take has returned and its
// locals are gone.
QCoro::Task<> QrDownloadGuard::fetch(QUrl url, QString name) {
    const QPointer<QrDownloadGuard> self(this);
    const WebHostClient::FileReply reply = co_await client_.getFile(url, maxBytes);
    // The guard may have been destroyed during the wait; no member may be touched before this
    // test.
    if (!self) {
        co_return;
    }
    if (reply.content) {
        store(name, url, *reply.content);
    } else {
        refuse(name, url, reply.error);
    }
}

void QrDownloadGuard::watch(QWebEngineDownloadRequest* download) {
    if (!staging_.isValid()) {
        download->cancel();
        refuse(offeredName(download), download->url(), QStringLiteral("no folder to fetch into"));
        return;
    }
    download->setDownloadDirectory(staging_.path());
    // Numbered by the download's id, so two files offered under the same name do not meet in the
    // staging folder. The engine takes the folder and the name only before accept.
    download->setDownloadFileName(QString::number(download->id()));
    // Stops a download whose size was unknown or understated as soon as it passes the limit,
    // before it can fill the disk.
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, [download] {
        if (download->receivedBytes() > maxBytes && !download->isFinished()) {
            download->cancel();
        }
    });
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { finish(download); });
    download->accept();
}

void QrDownloadGuard::finish(QWebEngineDownloadRequest* download) {
    const QString name = offeredName(download);
    QFile staged(QDir(staging_.path()).filePath(download->downloadFileName()));
    // Removes the staged file on every way out, stored or refused. It is declared after staged, so
    // it runs while staged still exists.
    const auto discard = qScopeGuard([&staged] { staged.remove(); });
    // Tested before the state, because a download cancelled for its size is also not completed,
    // and the size is the reason to report.
    if (download->receivedBytes() > maxBytes || staged.size() > maxBytes) {
        refuse(name, download->url(), QStringLiteral("larger than %1 bytes").arg(maxBytes));
    } else if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) {
        refuse(name, download->url(),
               QStringLiteral("interrupted: ") + download->interruptReasonString());
    } else if (!staged.open(QIODevice::ReadOnly)) {
        refuse(name, download->url(), staged.errorString());
    } else {
        store(name, download->url(), staged.read(maxBytes));
    }
}

void QrDownloadGuard::store(const QString& name, const QUrl& url, const QByteArray& content) {
    const QDir folder(folder_);
    // Creates the folder with any missing parents, and succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        refuse(name, url, QStringLiteral("cannot make ") + folder_);
        return;
    }
    // Made only when no file has the name, so a file that appears meanwhile
    // is never replaced: the next number is taken instead.
    for (int attempt = 0; attempt <= maxNumber; ++attempt) {
        QFile file(folder.filePath(freeName(folder, name)));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A short write or a failed flush, on a full disk for instance, must not leave a
            // partial file under a final name, so the file is removed again.
            if (file.write(content) == content.size() && file.flush()) {
                file.close();
                Q_EMIT saved(file.fileName());
            } else {
                // Reported before closing and removing, since both can reset the error text.
                refuse(name, url, file.errorString());
                file.close();
                file.remove();
            }
            return;
        }
        // The open failed though no file has the name, so the cause is something else, such as
        // missing rights, and another number would not help.
        if (!file.exists()) {
            refuse(name, url, file.errorString());
            return;
        }
    }
    refuse(name, url, QStringLiteral("no free name in ") + folder_);
}

void QrDownloadGuard::refuse(const QString& name, const QUrl& url, const QString& why) {
    Q_EMIT refused(
        QStringLiteral("QR browser: refused the download %1 from %2: %3")
            .arg(name, url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), why));
}

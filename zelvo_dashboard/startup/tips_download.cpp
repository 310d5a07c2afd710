/*
 * Fetches the tips document, keeps a copy on disk and publishes it to the global state. load()
 * serves the start and falls back on the kept copy, while refresh() replaces the document only
 * when its version changed. Both end in store(), which also advances the counter that observers
 * watch.
 */
#include "startup/tips_download.h"

#include "link/web_host_client.h"
#include "session/session_timings.h"
#include "state/console_log.h"
#include "state/global_access.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

TipsDownload::TipsDownload(GlobalAccess& access, QObject* parent)
    : QObject(parent), access_(access), changed_(StateCell<qint64>::of(0)) {}

TipsDownload& TipsDownload::instance() {
    static auto* download = new TipsDownload(GlobalAccess::rsys(), &GlobalAccess::rsys());
    return *download;
}

QString TipsDownload::keptPath() const {
    return access_.dataDir() + QLatin1Char('/') + keptName;
}

QCoro::Task<bool> TipsDownload::load(QPointer<QObject> guard) {
    std::optional<Json> kept = readKept();
    if (access_.installation().webHost.isEmpty()) {
        // A building without internet access names no web host.
        if (kept) {
            // The copy just came from the file, so it is not written back. With no copy the store
            // stays as it was, and the result is still true.
            store(std::move(*kept), false);
        }
        co_return true;
    }
    while (true) {
        std::optional<Json> document = co_await download();
        // The guard may have gone during the wait, so it is checked after each one before anything
        // is stored.
        if (!guard) {
            co_return false;
        }
        if (document) {
            store(std::move(*document), true);
            co_return true;
        }
        if (kept) {
            // Moving out of kept is sound inside the loop because this branch returns; only a
            // start without a copy goes round again.
            store(std::move(*kept), false);
            QCoro::connect(retryInBackground(), this, [] {});
            co_return true;
        }
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(SessionTimings::tipsRetry());
        co_await wait;
        if (!guard) {
            co_return false;
        }
    }
}

QCoro::Task<> TipsDownload::retryInBackground() {
    // The flag is set before the first wait, so a second call finds it and no two retry loops run
    // at once.
    if (retrying_) {
        co_return;
    }
    retrying_ = true;
    while (true) {
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(SessionTimings::tipsRetry());
        co_await wait;
        if (std::optional<Json> document = co_await download()) {
            store(std::move(*document), true);
            break;
        }
    }
    retrying_ = false;
}

QCoro::Task<bool> TipsDownload::refresh() {
    if (refreshing_ || access_.installation().webHost.isEmpty()) {
        co_return false;
    }
    refreshing_ = true;
    const std::optional<Json> document = co_await download();
    refreshing_ = false;
    if (!document || document->empty()) {
        co_return false;
    }
    const JsonSnapshot current = access_.tipslist();
    const Json* stored = current ? JsonValue::member(*current, "version") : nullptr;
    const Json* downloaded = JsonValue::member(*document, "version");
    // With a version missing on either side the pointers are compared: two documents without one
    // count as the same, but one with and one without differ.
    const bool same = stored && downloaded ? *stored == *downloaded : stored == downloaded;
    if (current && same) {
        co_return false;
    }
    store(*document, true);
    co_return true;
}

QCoro::Task<std::optional<Json>> TipsDownload::download() {
    WebHostClient client(access_.installation());
    const WebHostClient::Reply reply = co_await client.getTips();
    if (!reply.document) {
        ConsoleLog::line(QStringLiteral("CONNECTION ERROR ") + reply.error);
        co_return std::nullopt;
    }
    co_return reply.document;
}

std::optional<Json> TipsDownload::readKept() const {
    QFile file(keptPath());
    // A file over the limit is ignored as a whole, since a truncated read would not be the
    // complete document.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxKeptBytes) {
        return std::nullopt;
    }
    std::optional<Json> document = JsonText::parse(file.read(maxKeptBytes));
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    return document;
}

void TipsDownload::store(Json document, bool keep) {
    if (keep) {
        // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
        // copy intact. The failure is logged and the new document is still published.
        QSaveFile file(keptPath());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray::fromStdString(JsonText::dump(document))) < 0 || !file.commit()) {
            ConsoleLog::line(QStringLiteral("Could not keep the tips document in ") + keptPath());
        }
    }
    access_.setTipslist(JsonValue::snapshot(std::move(document)));
    // Counted up after the store is set, so that an observer woken by the change finds the new
    // document.
    changed_->set(changed_->value() + 1);
}

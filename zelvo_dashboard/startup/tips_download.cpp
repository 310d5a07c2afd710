/*
 * Fetches the tips document from the web host into the context's store, with a copy on disk to
 * fall back on. load() queues its callers for a shared download; attempted() then stores the
 * result and calls them, or falls back to the kept copy and the retry timer. prefetch() takes the
 * same path without a caller, while refresh() downloads on its own and leaves queue and timer
 * alone.
 */
#include "startup/tips_download.h"

#include "app/app_context.h"
#include "link/web_host_client.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QFile>
#include <QSaveFile>

TipsDownload::TipsDownload(AppContext& access, QObject* parent)
    : QObject(parent), access_(access), changed_(StateCell<qint64>::of(0)) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &TipsDownload::attempt);
}

TipsDownload& TipsDownload::of(AppContext& access) {
    auto* download = access.findChild<TipsDownload*>(QString(), Qt::FindDirectChildrenOnly);
    return download ? *download : *new TipsDownload(access, &access);
}

QString TipsDownload::keptPath() const {
    return access_.dataDir() + QLatin1Char('/') + keptName;
}

void TipsDownload::load(QObject* context, std::function<void()> then) {
    if (access_.installation().webHost.isEmpty()) {
        // A building without internet access names no web host.
        if (std::optional<Json> kept = readKept()) {
            store(std::move(*kept), false);
        }
        then();
        return;
    }
    if (std::exchange(prefetched_, false)) {
        then();
        return;
    }
    waiting_.emplace_back(context, std::move(then));
    // A start-up asks at once, also while a retry waits.
    if (!downloading_) {
        retry_.stop();
        attempt();
    }
}

void TipsDownload::prefetch() {
    prefetched_ = false;
    if (access_.installation().webHost.isEmpty() || downloading_) {
        return;
    }
    retry_.stop();
    prefetching_ = true;
    startDownload();
}

void TipsDownload::attempt() {
    std::erase_if(waiting_, [](const auto& waiting) { return !waiting.first; });
    if (waiting_.empty() && !retrying_) {
        return;
    }
    startDownload();
}

void TipsDownload::startDownload() {
    downloading_ = true;
    QCoro::connect(download(), this, [this](std::optional<Json> document) {
        // Cleared before the callers run: one that calls load() again would otherwise queue behind
        // a download that has already ended.
        downloading_ = false;
        attempted(std::move(document));
    });
}

void TipsDownload::attempted(std::optional<Json> document) {
    std::erase_if(waiting_, [](const auto& waiting) { return !waiting.first; });
    const bool prefetch = std::exchange(prefetching_, false);
    if (document) {
        retrying_ = false;
        store(std::move(*document), true);
        // Worked out before callWaiting() empties the queue. A load() that joined the prefetch is
        // served right here, so nothing is left over for a later one.
        prefetched_ = prefetch && waiting_.empty();
        callWaiting();
        return;
    }
    // With a kept copy the callers go on at once and retrying_ keeps the timer going; without one
    // they stay queued for the next try. A failed prefetch with nobody waiting and no retry under
    // way sets no timer.
    if (!waiting_.empty()) {
        if (std::optional<Json> kept = readKept()) {
            store(std::move(*kept), false);
            retrying_ = true;
            callWaiting();
        }
    }
    if (retrying_ || !waiting_.empty()) {
        retry_.start(SessionTimings::tipsRetry());
    }
}

void TipsDownload::callWaiting() {
    // The queue is moved out first, because a call may run load() and append to waiting_. Each
    // context is checked just before its call, as an earlier call may have deleted it.
    for (auto& [context, then] : std::exchange(waiting_, {})) {
        if (context) {
            then();
        }
    }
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
    // Compared by value when both exist; otherwise equal only if both are missing. 7 and 7 are the
    // same, 7 and no version are not.
    const bool same = stored && downloaded ? *stored == *downloaded : stored == downloaded;
    if (current && same) {
        co_return false;
    }
    store(*document, true);
    co_return true;
}

QCoro::Task<std::optional<Json>> TipsDownload::download() {
    const InstallationSettings& installation = access_.installation();
    WebHostClient client(installation.webHost,
                         WebHostClient::sslConfiguration(installation.webCaFile));
    const WebHostClient::Reply reply = co_await client.getTips();
    if (!reply.document) {
        ConsoleLog::line(QStringLiteral("CONNECTION ERROR ") + reply.error);
        co_return std::nullopt;
    }
    co_return reply.document;
}

std::optional<Json> TipsDownload::readKept() const {
    QFile file(keptPath());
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
        // QSaveFile replaces the old copy only on commit(), so a failed write leaves it as it was;
        // the store below is set either way.
        QSaveFile file(keptPath());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray::fromStdString(JsonText::dump(document))) < 0 || !file.commit()) {
            ConsoleLog::line(QStringLiteral("Could not keep the tips document in ") + keptPath());
        }
    }
    // Set before the counter moves, so that whoever watches changed() finds the new document.
    access_.setTipslist(JsonValue::snapshot(std::move(document)));
    changed_->set(changed_->value() + 1);
}

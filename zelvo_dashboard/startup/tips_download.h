#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppContext;

// The tips document of the maker's web host: downloaded at start-up and at
// midnight into the tips store. The last good document is kept in the data
// directory, so that a display without internet access still starts with
// tips and goes on trying in the background.
class TipsDownload : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView keptName{"tips.json"};
    static constexpr qint64 maxKeptBytes = 4 * 1024 * 1024;

    explicit TipsDownload(AppContext& access, QObject* parent = nullptr);

    // The context's own, made on first use as its child.
    static TipsDownload& of(AppContext& access);

    // Start-up: calls then once the store holds a document. Without a kept
    // copy it retries until a download succeeds, every retry time; with one
    // it starts with the kept copy and retries in the background. Nothing
    // waits suspended meanwhile: a context that goes takes its call with it,
    // and the retries stop when nobody waits and nothing is kept.
    void load(QObject* context, std::function<void()> then);
    // Downloads ahead of a load() that follows soon: a load() that finds
    // the download still running waits for it, one that finds it succeeded
    // takes its document without asking again. A failure is left to load().
    void prefetch();

    // Midnight: one download; the store is replaced when the document is not
    // empty and its "version" differs. Whether it was replaced.
    QCoro::Task<bool> refresh();

    // Counts the replacements of the store; the tips display watches it.
    const std::shared_ptr<StateCell<qint64>>& changed() const { return changed_; }
    QString keptPath() const;
    bool retriesInBackground() const { return retrying_; }

private:
    // The document, or nothing after a "CONNECTION ERROR " line.
    QCoro::Task<std::optional<Json>> download();
    std::optional<Json> readKept() const;
    void store(Json document, bool keep);
    void attempt();
    void startDownload();
    void attempted(std::optional<Json> document);
    void callWaiting();

    AppContext& access_;
    std::shared_ptr<StateCell<qint64>> changed_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
    QTimer retry_;
    bool downloading_ = false;
    bool retrying_ = false;
    bool refreshing_ = false;
    bool prefetching_ = false;
    bool prefetched_ = false;
};

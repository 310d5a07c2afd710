#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class AppContext;

// The figures last loaded from the controller (settings documents, images,
// data sets, rooms), kept in the data directory so that a display that
// starts while its controller is away shows them, marked as old. The file
// is replaced atomically and bounded; one that cannot be read is set aside
// and never trusted. It holds no secret: logins and passwords are not cells.
class KeptFigures : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView fileName{"kept_figures.json"};
    // Five images of at most 2 MiB each in base64, the documents and a
    // building's data sets stay far below this.
    static constexpr qint64 maxFileBytes = 48 * 1024 * 1024;

    explicit KeptFigures(AppContext& access, QObject* parent = nullptr);

    // The context's own, made on first use as its child.
    static KeptFigures& of(AppContext& access);

    // Keeps what the cells hold now, stamped with the controller's clock.
    // False, after a console line, when it could not be kept.
    bool save();
    // Publishes the kept figures into their cells and puts the controller
    // clock back to when they were loaded, so that the tiles show them as
    // they were. False when nothing usable is kept; a file that cannot be
    // read is set aside first.
    bool restore();

    // While the figures on the screen are not live (kept ones, or none):
    // the time they date from; an invalid time while they are live.
    const std::shared_ptr<StateCell<QDateTime>>& staleSince() const { return staleSince_; }
    void markStale(const QDateTime& since);
    void markLive();
    bool live() const { return !staleSince_->value().isValid(); }
    // The controller time of the last save; invalid before one.
    QDateTime savedAt() const { return savedAt_; }

    QString filePath() const;

private:
    std::optional<Json> read();
    void setAside(const QString& problem);

    AppContext& access_;
    std::shared_ptr<StateCell<QDateTime>> staleSince_;
    QDateTime savedAt_;
};

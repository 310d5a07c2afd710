#pragma once

#include "data/period_windows.h"
#include "settings/settings_document.h"
#include "state/cell_directory.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QLatin1StringView>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class ZelvoController;

// What every request of one refresh attempt of a tile shares: the cells the
// data sets are kept in, the windows at the attempt's clock and the settings
// document whose meter lists the data sets read. The guard says whether the
// tile still shows; once it is gone nothing more is asked or written.
class DataSetRequests {
public:
    DataSetRequests(CellDirectory& cells, QPointer<QObject> guard,
                    std::shared_ptr<ZelvoController> controller, PeriodWindows::Windows windows,
                    SettingsDocument document);

    // The data set's window for the meters of its row; nothing once the tile
    // is gone.
    QCoro::Task<std::optional<Json>> ask(QLatin1StringView cell) const;
    // Whether a daily or monthly reply brought the period. Without meters an
    // empty series is the whole answer: asking again cannot bring more.
    bool came(QLatin1StringView cell, const Json& reply) const;
    void doWrite(QLatin1StringView cell, Json series) const;
    // Data sets of one period that belong together (current and previous,
    // consumption and recycled), asked for in order and written only when
    // every one came, so that they always come from the same attempt. An
    // hourly reply comes when acceptsHourly takes it. Whether all came;
    // nothing once the tile is gone.
    QCoro::Task<std::optional<bool>> askTogether(std::vector<QLatin1StringView> cells,
                                                 bool hourly) const;

    QStringList meters(QLatin1StringView cell) const;
    const PeriodWindows::Windows& windows() const { return windows_; }

    // The series the cell holds now; an empty map when it holds none.
    Json present(QLatin1StringView cell) const { return cells_.document(cell); }
    // The 7-day and 30-day sets are due once yesterday has passed their
    // latest day; prints the latest day it found under the label, followed
    // by the remark.
    bool daysDue(const QDateTime& now, QLatin1StringView cell, const QString& label,
                 const QString& remark = {}) const;
    // The 12-month sets are due in a month after their latest one; prints
    // the latest month it found under the label.
    bool monthDue(const QDateTime& now, QLatin1StringView cell, const QString& label) const;

private:
    CellDirectory& cells_;
    QPointer<QObject> guard_;
    std::shared_ptr<ZelvoController> controller_;
    PeriodWindows::Windows windows_;
    SettingsDocument document_;
};

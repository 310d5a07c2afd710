#pragma once

#include <QDateTime>

// When a tile's hourly refresh starts: at the first clock value within minute
// 0 of a controller hour, once for that hour, and never while the last one
// still runs, however many clock values arrive.
class HourlyRefresh {
public:
    // The controller hour a clock value falls in.
    static QDateTime hourOf(const QDateTime& clock);

    // Whether a refresh starts at this clock value; the caller runs it and
    // reports its end with finished().
    bool starts(const QDateTime& clock);
    void finished() { running_ = false; }

private:
    QDateTime startedHour_;
    bool running_ = false;
};

#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QDateTime>

// The controller's clock as last reported: its wall-clock date and time,
// held as if it were UTC so that date() and time() are the controller's own
// fields whatever this PC's time zone.
class DateTimeInfo : public StateCell<QDateTime> {

public:
    DateTimeInfo();

    // Takes {"date": "YYYY-MM-DD", "time": "hh:mm[:ss]"}; a map that does not
    // give a valid local date-time leaves the clock as it was.
    bool set(const Json& map);
    void set(QDateTime value);
    // The time that figures kept from an earlier session date from: the
    // tiles show them as they were, but no controller has told the time.
    void setKept(QDateTime value);

    // Whether a clock value has been set other than by setKept; before,
    // the value is this PC's time at start or a kept time.
    bool reported() const { return reported_; }

private:
    bool reported_ = false;
};

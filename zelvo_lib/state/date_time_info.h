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
    using StateCell<QDateTime>::set;
};

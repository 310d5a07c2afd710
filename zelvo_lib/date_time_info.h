#pragma once

#include "json.h"
#include "state_cell.h"

#include <QDateTime>

// The controller's clock as last reported; local time without a zone.
class DateTimeInfo : public StateCell<QDateTime> {

public:
    DateTimeInfo();

    // Takes {"date": "YYYY-MM-DD", "time": "hh:mm[:ss]"}; a map that does not
    // give a valid local date-time leaves the clock as it was.
    bool set(const Json& map);
    using StateCell<QDateTime>::set;
};

#pragma once

#include "state/state_cell.h"

#include <QString>

// Why the last session ended, as a word key; empty while nothing has ended.
class LogoutReason : public StateCell<QString> {

public:
    LogoutReason() : StateCell<QString>([] { return QString(); }) {}
};

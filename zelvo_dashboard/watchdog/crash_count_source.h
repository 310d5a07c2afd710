#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

// Where the number of display-driver resets comes from.
class CrashCountSource {
public:
    virtual ~CrashCountSource() = default;

    // The number of resets the system has recorded, -1 when it is unknown.
    virtual QCoro::Task<qint64> count() = 0;
};

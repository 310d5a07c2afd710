#pragma once

#include "session_fixture.h"
#include "state/json.h"
#include "test_data_fixture.h"
#include "tiles/layout/tile_body_factory.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A clock value written as in ISO 8601 ("2024-03-15T14:00:00").
QDateTime at(const char* text);
JsonSnapshot cellValue(QLatin1StringView name);
// What a tile of the category is made from: its key, size in cells and period.
TileBodyRequest tileRequest(const char* category, const char* key, QSize cells, const char* period);

// The simulated controller with its packet log, logged in as the demo user,
// and the console lines of the program.
class RefreshRig {
public:
    // The controller on this thread, or on one of its own so that its work
    // of sending does not hold up this thread.
    enum class SimThread { This, Own };

    bool start(const char* clock, const QStringList& faults = {},
               SimThread thread = SimThread::This);

    // The data requests the controller received with that inner word, their
    // arguments in the order they came.
    std::vector<Json> dataRequests(const char* word) const;
    int requests(const char* word) const { return static_cast<int>(dataRequests(word).size()); }

    QStringList console(const QString& prefix = QString()) const;
    QString command(const QString& line) { return fixture_.command(line); }

private:
    QTemporaryDir dir_;
    SessionFixture fixture_;
};

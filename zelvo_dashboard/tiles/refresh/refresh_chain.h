#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct HealthCounters;

// The hourly refresh of a tile's data sets: an attempt at the hour and, while
// data is missing, another a minute later with the clock a minute on, for as
// long as the tile lives and at most maxAttempts times.
namespace RefreshChain {

// The first attempt and 55 retries.
inline constexpr int maxAttempts = 56;

// One attempt at now; true when every data set it needed came. It stops
// early when the tile goes.
using Attempt = std::function<QCoro::Task<bool>(QDateTime now)>;

// Runs attempts from numRetry on; ends quietly once the tile is gone. Each
// attempt that missed data counts as a refresh failure.
QCoro::Task<> run(QPointer<QObject> tile, Attempt attempt, HealthCounters& counters, QDateTime now,
                  int numRetry = 0);

// A date and time as console lines write them: 2024-03-14 00:00:00.000.
QString text(const QDateTime& dateTime);
QString text(const QDate& date);

} // namespace RefreshChain

/*
 * Repeats a refresh attempt, with a sleep after each one that missed data, until one is complete,
 * the tile is gone or the attempts are used up.
 */
#include "tiles/refresh/refresh_chain.h"

#include "health/health_counters.h"
#include "state/console_log.h"
#include "state/session_timings.h"

#include <QCoro/QCoroTimer>

namespace RefreshChain {

QCoro::Task<> run(QPointer<QObject> tile, Attempt attempt, HealthCounters& counters, QDateTime now,
                  int numRetry) {
    for (;;) {
        if (!tile) {
            co_return;
        }
        // numRetry counts from 0, so 0 to 55 run and 56 stops; a chain begun at 50 has six
        // attempts left.
        if (numRetry >= maxAttempts) {
            ConsoleLog::line(QStringLiteral("Max retries reached, stopping update."));
            co_return;
        }
        ConsoleLog::line(QStringLiteral("updateData: ") + text(now) +
                         QStringLiteral(" numRetry: ") + QString::number(numRetry));
        const bool complete = co_await attempt(now);
        if (complete) {
            ConsoleLog::line(QStringLiteral("Data fetch complete"));
        }
        // Checked before the counter is touched: an attempt cut short because the tile went is no
        // refresh failure.
        if (complete || !tile) {
            co_return;
        }
        ++counters.refreshFailures;
        ConsoleLog::line(QStringLiteral("Retrying data fetch"));
        co_await QCoro::sleepFor(SessionTimings::dataRetry());
        // The clock is moved on by hand, not read again: 10:00:05 becomes 10:01:05 however long
        // the attempt and the sleep took.
        now = now.addSecs(60);
        ++numRetry;
    }
}

QString text(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString text(const QDate& date) {
    // Midnight as text: a local midnight may not exist on a change of clocks.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

} // namespace RefreshChain

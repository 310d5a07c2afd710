#pragma once

#include "meter_history.h"
#include "state/json.h"

#include <QDateTime>

// Answers the metering requests carried by "data": "get24h_meter",
// "daily_meter", "monthly_meter" and "oldest_meter".
class MeterRequests {
public:
    static constexpr size_t maxPoints = 1000;

    explicit MeterRequests(const MeterHistory& history) : m_history(history) {}

    // data: [word, parameters]. The inner reply [word, {"result": …, …}];
    // "NG" for an unknown word or parameters of the wrong kind.
    Json answer(const Json& data, const QDateTime& now) const;

    static Json ng(const std::string& word);

private:
    Json hours(const Json& parameters, const QDateTime& now) const;
    Json days(const Json& parameters, const QDateTime& now, bool byMonth) const;

    const MeterHistory& m_history;
};

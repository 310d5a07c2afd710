#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <optional>

class DateTimeInfo;

// The building's time of day: the controller's clock, carried on between its
// values; this PC's clock while no controller has told the time for a while.
class BuildingClock : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 trustedForMs = 5 * 60 * 1000;

    explicit BuildingClock(std::shared_ptr<DateTimeInfo> controllerTime, QObject* parent = nullptr);

    QDateTime now() const;
    // Milliseconds since the controller last told the time; nothing before
    // it ever did.
    std::optional<qint64> sinceValue() const;

private:
    std::shared_ptr<DateTimeInfo> controllerTime_;
    QElapsedTimer sinceValue_;
};

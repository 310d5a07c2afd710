#pragma once

#include "session/point_status_table.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class ZelvoController;

// The concrete requests of the dashboard and the reduction of their replies
// to plain values: false, an empty map or nothing on every failure.
class ControllerApi {
public:
    static constexpr QLatin1StringView iaqDocument{"iaq_monitoring_settings.json"};

    explicit ControllerApi(ZelvoController& controller);

    void setAccount(QString accountClass, Json functions);
    const QString& accountClass() const { return accountClass_; }
    bool hasFunction(const char* name) const;
    bool isAdmin() const { return accountClass_ == QLatin1StringView("Admin"); }

    QCoro::Task<std::optional<Json>> readJsonFile(QString name);
    QCoro::Task<bool> saveJsonFile(QString name, Json document);
    QCoro::Task<std::optional<QString>> loadImage(QString name);
    QCoro::Task<bool> saveImage(QString name, QString image);
    QCoro::Task<Json> getControllerInfo();
    QCoro::Task<Json> getPointList();
    // Point id → 24 values, position 0 being the given start hour.
    QCoro::Task<Json> get24hEnergyData(int year, int month, int day, int hour, QStringList points);
    // Point id → (YYYYMMDD → value) for every day from the first date up to
    // but not including the second.
    QCoro::Task<Json> getMonthlyEnergyData(int fy, int fm, int fd, int ty, int tm, int td,
                                           QStringList points);
    // Point id → (YYYYMM → value), the first month skipped from its 16th on.
    QCoro::Task<Json> getYearlyEnergyData(int fy, int fm, int fd, int ty, int tm, int td,
                                          QStringList points);
    QCoro::Task<std::optional<qint64>> getOldestEnergy();
    // Reads the air-quality rooms; answers their keys in document order.
    QCoro::Task<QStringList> loadRoomIaqData();
    // The rooms of an IAQ monitoring document, each with the thresholds of
    // its points that the point list knows; answers the room keys. The first
    // ShownLimits::rooms rooms, each with its first ShownLimits::roomPoints
    // known points and its name cut to ShownLimits::name.
    QStringList takeRoomIaqData(const Json& document);
    // The same rooms as a map of room key → {"name", "data": point id →
    // [yellow, red]}, in document order.
    static Json iaqRooms(const Json& document, const PointStatusTable& points);
    std::optional<Json> roomIaqData(const QString& key) const;
    Json pointData(const QString& id) const { return points_.pointData(id); }

    PointStatusTable& points() { return points_; }
    const PointStatusTable& points() const { return points_; }

    static bool commandReply(const Json& reply, const QString& word);
    static Json dataReply(const Json& reply, const QString& word);
    static Json functionReply(const Json& reply, const QString& innerWord);

    static Json dailyKeys(int fy, int fm, int fd, int ty, int tm, int td);
    static Json monthlyKeys(int fy, int fm, int fd, int ty, int tm);

private:
    QCoro::Task<Json> functionRequest(QString innerWord, Json parameters);
    static Json fillFromReply(Json result, const Json& reply);

    ZelvoController& controller_;
    QString accountClass_;
    Json functions_ = Json::object();
    Json rooms_ = Json::object();
    PointStatusTable points_;
};

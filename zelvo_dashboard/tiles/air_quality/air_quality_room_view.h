#pragma once

#include "tiles/air_quality/air_quality_rating.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class AppContext;
class BottomInfo;
class AirQualityMeter;
class LinesLabel;
class PointStatus;

// One room of the air-quality tile: its name, the gauge with the room's
// status, and the temperature and humidity under it. It watches the live
// status of every point of the room and recomputes, and repaints, itself
// alone when one of them changes. An empty slot ("" or a room the
// controller does not know) shows nothing.
class AirQualityRoomView : public QWidget {
    Q_OBJECT
public:
    AirQualityRoomView(AppContext& context, QString roomKey, QSize screenSize,
                       QWidget* parent = nullptr);

    // Looks the room and its points' cells up again in the current
    // controller (a new login or a new point list brings new ones) and
    // shows what they hold now.
    void recompute();

    const QString& roomKey() const { return roomKey_; }
    bool hasRoom() const { return hasRoom_; }
    const AirQualityRating::Reading& reading() const { return reading_; }
    QString roomName() const;
    AirQualityMeter* meter() const { return meter_; }
    BottomInfo* temperature() const { return temperature_; }
    BottomInfo* humidity() const { return humidity_; }

private:
    using Cells = std::vector<std::shared_ptr<PointStatus>>;

    void watch(Cells cells);

    AppContext& context_;
    QString roomKey_;
    bool hasRoom_ = false;
    AirQualityRating::Reading reading_;
    Cells watched_;
    QList<QMetaObject::Connection> connections_;
    QWidget* content_;
    LinesLabel* name_;
    AirQualityMeter* meter_;
    BottomInfo* temperature_;
    BottomInfo* humidity_;
};

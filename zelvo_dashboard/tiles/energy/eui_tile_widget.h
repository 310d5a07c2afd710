#pragma once

#include "state/json.h"
#include "tiles/parts/series_rules.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

class LinesLabel;
class QHBoxLayout;
class QLabel;
class TilePill;

// The energy use intensity panel of the energy tile: the year's energy over
// the floor area, its rating against the thresholds, and a hint on what the
// figure means. New values are taken in place.
class EuiTileWidget : public QWidget {
    Q_OBJECT
public:
    EuiTileWidget(QString hintText, Json euiSeries, Json buildingDocument,
                  SeriesRules::Thresholds thresholds, QSize screenSize, QWidget* parent = nullptr);

    void setData(Json euiSeries, Json buildingDocument, SeriesRules::Thresholds thresholds);

    double value() const { return value_; }
    const QString& rating() const { return rating_; }
    // The localised word of the building's area unit.
    QString areaUnit() const;

    // The colour of a rating word; white for anything else.
    static QColor getRatingColor(const QString& rating);
    static int padding(int screenWidth);
    // Whether the rating stands under the value, for lack of room beside it.
    bool ratingUnder() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void placeRating();
    int fontSize(qreal fraction) const;

    Json euiSeries_;
    Json buildingDocument_;
    SeriesRules::Thresholds thresholds_;
    QSize screenSize_;
    double value_ = 0;
    QString rating_;

    QLabel* valueText_ = nullptr;
    QLabel* unit_ = nullptr;
    TilePill* ratingPill_ = nullptr;
    LinesLabel* hint_ = nullptr;
    QHBoxLayout* valueLine_ = nullptr;
    QHBoxLayout* ratingLine_ = nullptr;
};

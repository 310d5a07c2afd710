#pragma once

#include <QSize>
#include <QWidget>

class AppContext;

class DisplayDateTime;
class DisplayLocation;
class OfflineMarker;

// The header of the dashboard's side panel: a blue panel with the
// controller's date and time in its upper half and the building in its lower
// half; between them a note while the dashboard is offline.
class TopDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TopDisplay(AppContext& context, QSize screenSize, QWidget* parent = nullptr);

    DisplayDateTime* dateTime() const { return dateTime_; }
    DisplayLocation* location() const { return location_; }
    OfflineMarker* offlineMarker() const { return offlineMarker_; }
    // The blue panel: the header less its margins in the side panel (14
    // left, 14 top, 6 right).
    QRect panel() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppContext& context_;
    QSize screenSize_;
    DisplayDateTime* dateTime_;
    OfflineMarker* offlineMarker_;
    DisplayLocation* location_;
};

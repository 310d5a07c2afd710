#pragma once

#include "state/json.h"

#include <QSize>
#include <QString>
#include <QWidget>

class AppContext;

class IconView;
class QLabel;

// The building's name, location and floor area in the header, scaled down to
// fit and aligned left. It fills the gaps of the building document from what
// the controller knows and keeps the completed document for later readers.
class DisplayLocation : public QWidget {
    Q_OBJECT
public:
    explicit DisplayLocation(AppContext& context, QSize screenSize, QWidget* parent = nullptr);

    // The building document with the default unit, and the name, location and
    // floor area that the controller information gives where it has none.
    static Json completeBuilding(const Json& building, const Json& controllerInfo);

    // The texts as drawn; long ones may end in an ellipsis.
    QString nameText() const;
    QString locationText() const;
    QString areaText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void arrange();

    AppContext& context_;
    QSize screenSize_;
    QString name_;
    QString location_;
    IconView* icon_;
    QLabel* nameLabel_;
    QLabel* locationLabel_;
    QLabel* separator_;
    QLabel* areaLabel_;
};

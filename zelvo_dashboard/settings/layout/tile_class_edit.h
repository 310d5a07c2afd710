#pragma once

#include "settings/layout/button_period.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

class IconView;
class ModalOverlay;
class QLabel;
struct LayoutEditState;

// One tile of the layout editor: a "+" while it is empty, else its
// category's icon and word and, for energy and water, its period; an energy
// tile also says whether it shows the EUI figure. Badges give the tile's key
// and size. A tap anywhere opens the category sheet.
class TileClassEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int plusSize = 100;
    static constexpr qreal periodWidthFactor = 140;
    static constexpr int badgeSize = 30;

    // screenSize: what the icon and the period button scale with.
    TileClassEdit(QString key, QSize tileSize, std::shared_ptr<LayoutEditState> state,
                  QSize screenSize, QWidget* parent = nullptr);

    QSize tileSize() const { return tileSize_; }
    QString category() const;
    QString period() const;
    // Whether the tile shows the EUI figure, when it says so (energy tiles
    // with an entry in "eui_display").
    std::optional<bool> shownEui() const { return shownEui_; }
    ButtonPeriod* periodButton() const { return periodButton_; }
    bool showsPlus() const;

    // Empties the tile and opens its category sheet.
    ModalOverlay* openSheet();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void placeEuiBadge();

    QString key_;
    QSize tileSize_;
    std::shared_ptr<LayoutEditState> state_;
    QSize screenSize_;
    QWidget* plus_;
    IconView* icon_;
    QLabel* word_;
    QWidget* periodRow_;
    QPointer<ButtonPeriod> periodButton_;
    QString shownPeriod_;
    QWidget* euiBadge_;
    QLabel* euiText_;
    std::optional<bool> shownEui_;
    bool pressed_ = false;
};

#pragma once

#include "state/state_cell.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class ZelvoTextInput;

// The table of carbon emission levels: a header with the five years, one
// bordered row per level with its name, its five values and a delete
// button, and below them, while there is room for another level, a "+".
// The rows are made anew when the number of levels changes; what they show
// comes from the level cells.
class CarbonLevelTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLevels = 6;
    static constexpr int yearCount = 5;
    static constexpr int nameLength = 8;
    // What a value input lets through: up to five digits, then a point and up
    // to two decimals. The decimals need the point, or "1234567" would pass
    // as five digits and two decimals.
    static constexpr QLatin1StringView valuePattern{"^\\d{1,5}(\\.\\d{0,2})?"};

    struct Level {
        std::shared_ptr<StateCell<QString>> name;
        std::array<std::shared_ptr<StateCell<QString>>, yearCount> values;
    };

    // levels: all six rows; remove is called with a level number from 1.
    CarbonLevelTable(QStringList years, std::shared_ptr<StateCell<int>> count,
                     std::vector<Level> levels, std::function<void()> add,
                     std::function<void(int)> remove, QWidget* parent = nullptr);

    // Inputs of a shown level (from 1); null for a level not shown.
    ZelvoTextInput* nameInput(int level) const;
    ZelvoTextInput* valueInput(int level, int year) const;
    QWidget* deleteButton(int level) const;
    // Null while the table holds six levels.
    QWidget* addButton() const { return addButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        ZelvoTextInput* name = nullptr;
        std::array<ZelvoTextInput*, yearCount> values{};
        QWidget* remove = nullptr;
    };

    void showRows();
    void drop(QWidget* widget);
    ZelvoTextInput* valueInput(const std::shared_ptr<StateCell<QString>>& cell);

    std::shared_ptr<StateCell<int>> count_;
    std::vector<Level> levels_;
    std::function<void()> add_;
    std::function<void(int)> remove_;
    QGridLayout* grid_;
    QList<Row> rows_;
    QWidget* addButton_ = nullptr;
};

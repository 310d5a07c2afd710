#pragma once

#include <QAbstractButton>
#include <QList>

#include <functional>

class TileChoiceRules;
class ZelvoButton;

// One category of the category sheet: its icon and word and, for energy and
// water, a row of period buttons under them. A button whose category (or
// every period of it) is not allowed is drawn disabled. Tapping an allowed
// category without periods chooses it; a periodic one is chosen through its
// period buttons alone.
class CategoryButton : public QAbstractButton {
    Q_OBJECT
public:
    using Choose = std::function<void(const QString& period)>;

    struct Sizes {
        int width;       // the whole button
        int iconWidth;   // the category's icon
        int screenWidth; // what the period buttons scale with
    };

    CategoryButton(QString category, const TileChoiceRules& rules, Choose choose, Sizes sizes,
                   QWidget* parent = nullptr);

    const QString& category() const { return category_; }
    // The period buttons in their order; none for a category without periods.
    const QList<ZelvoButton*>& periodButtons() const { return periodButtons_; }
    ZelvoButton* periodButton(const QString& period) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString category_;
    QList<ZelvoButton*> periodButtons_;
};

#pragma once

#include "dialogs/modal_overlay.h"
#include "page/zelvo_page.h"
#include "settings/layout/tile_choice_rules.h"

#include <QPointer>
#include <QSize>

#include <memory>

class CategoryButton;
struct LayoutEditState;

// The category sheet of one tile of the layout editor: the four categories,
// energy and water with their periods, each enabled only when the tile may
// take it. Choosing writes the tile's category and period cells and closes
// the sheet; energy first settles whether the tile shows the EUI figure, on a
// 2 × 1 tile by asking.
class SelectCategoryPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr double heightFraction = 0.53;

    SelectCategoryPage(QString key, QSize tileSize, std::shared_ptr<LayoutEditState> state,
                       QWidget* parent = nullptr);

    // Empties the tile's cells and opens its sheet over the screen of context.
    static ModalOverlay* open(QWidget* context, const QString& key, QSize tileSize,
                              const std::shared_ptr<LayoutEditState>& state);

    CategoryButton* categoryButton(const QString& category) const;
    ModalOverlay* euiDialog() const { return euiDialog_; }

    // What a tap on an enabled category or period button does: period "" for
    // a category without periods.
    void choose(const QString& category, const QString& period);

protected:
    QWidget* body() override;

private:
    static TileChoiceRules::Documents documents(const LayoutEditState& state);
    void setEuiDisplay(std::optional<bool> shown);
    void openEuiDialog(const QString& period);
    void writeChoice(const QString& category, const QString& period);

    QString key_;
    QSize tileSize_;
    std::shared_ptr<LayoutEditState> state_;
    TileChoiceRules rules_;
    std::shared_ptr<StateCell<bool>> euiFlag_;
    QList<CategoryButton*> buttons_;
    QPointer<ModalOverlay> euiDialog_;
};

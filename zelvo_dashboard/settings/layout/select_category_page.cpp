/*
 * Offers the categories for one tile and writes the choice into the state shared with the layout
 * editor. open() empties the tile's cells, then builds the page, whose rules are made from that
 * state and the settings documents. A tap goes through choose(), which checks the rules again;
 * energy also updates the tile's "eui_display" entry, for one size class after asking in a dialog.
 * Each completed choice ends in writeChoice(), which fills the cells and closes the sheet. Nothing
 * is stored here: the energy document changed is the editor's copy.
 */
#include "settings/layout/select_category_page.h"

#include "app/app_context.h"
#include "controls/labeled_widget.h"
#include "controls/std_switch.h"
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/titled_dialog.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "session/zelvo_controller.h"
#include "settings/layout/category_button.h"
#include "settings/layout/layout_edit_state.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "style/zelvo_colors.h"
#include "tiles/parts/tile_categories.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

Json documentOf(const AppContext& access, QLatin1StringView cellName) {
    return SettingsDocument::fromCell(access.cells(), QString(cellName))
        .value_or(SettingsDocument())
        .json();
}

// One room with air quality data is enough. Without the room list or a current controller the
// answer is false, and so it is for an empty list.
bool hasRoomData(const AppContext& access) {
    const auto cell = access.cells().find<QStringList>(QString(CellName::airQualityRooms));
    const std::shared_ptr<ZelvoController> controller = access.current();
    if (!cell || !controller) {
        return false;
    }
    const QStringList keys = cell->value();
    return std::any_of(keys.begin(), keys.end(), [&controller](const QString& key) {
        return controller->api().roomIaqData(key).has_value();
    });
}

} // namespace

// The rules are built from tileSize_ and state_, so both members must be declared before rules_;
// the state parameter has already been moved from by then.
SelectCategoryPage::SelectCategoryPage(QString key, QSize tileSize,
                                       std::shared_ptr<LayoutEditState> state, QWidget* parent)
    : ZelvoPage(parent), key_(std::move(key)), tileSize_(tileSize), state_(std::move(state)),
      rules_(tileSize_, *state_->categories, *state_->periods, documents(*state_)),
      euiFlag_(StateCell<bool>::of(false)) {
    setFlags(FL_BOTTOMSHEET | FL_NOSCROLL);
}

// The cells are cleared before the page is constructed, so the rules are built with this tile
// already empty and its former choice does not count. A tile without cells is skipped.
ModalOverlay* SelectCategoryPage::open(QWidget* context, const QString& key, QSize tileSize,
                                       const std::shared_ptr<LayoutEditState>& state) {
    // The tile stays empty until a choice is made, also when none is.
    if (const auto category = state->categories->value(key)) {
        category->set(QString());
    }
    if (const auto period = state->periods->value(key)) {
        period->set(QString());
    }
    return ZelvoBottomSheet::open(context, QStringLiteral("select_category"),
                                  new SelectCategoryPage(key, tileSize, state), heightFraction);
}

// Energy comes from the editor's working copy, which may hold unsaved changes; water and carbon
// are read from the context's cells.
TileChoiceRules::Documents SelectCategoryPage::documents(const LayoutEditState& state) {
    const AppContext& access = state.context;
    TileChoiceRules::Documents documents;
    documents.energy = state.energy;
    documents.water = documentOf(access, CellName::waterSettings);
    documents.carbon = documentOf(access, CellName::carbonSettings);
    documents.hasRooms = hasRoomData(access);
    return documents;
}

CategoryButton* SelectCategoryPage::categoryButton(const QString& category) const {
    for (CategoryButton* button : buttons_) {
        if (button->category() == category) {
            return button;
        }
    }
    return nullptr;
}

QWidget* SelectCategoryPage::body() {
    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    const QSize page = pageSize();
    // Two buttons share a line: a page 800 wide and 600 high gives buttons of 800 / 2 - 40 = 360
    // and icons of 600 / 12 = 50.
    const CategoryButton::Sizes sizes{page.width() / 2 - 40, page.height() / 12, page.width()};
    const QList<QLatin1StringView> order{TileCategory::water, TileCategory::carbon,
                                         TileCategory::energy, TileCategory::health};
    for (int index = 0; index < order.size(); ++index) {
        const QString category(order.at(index));
        auto* button = new CategoryButton(
            category, rules_, [this, category](const QString& period) { choose(category, period); },
            sizes);
        // Fills two columns row by row: water and carbon above, energy and health below.
        grid->addWidget(button, index / 2, index % 2);
        buttons_.append(button);
    }
    return area;
}

// The period is empty for a category without periods. A refused combination leaves the cells and
// the sheet as they are.
void SelectCategoryPage::choose(const QString& category, const QString& period) {
    if (!rules_.allows(category, period)) {
        return;
    }
    if (category != TileCategory::energy) {
        writeChoice(category, period);
        return;
    }
    // Removes the tile's old entry first, so leaving the dialog without "done" keeps neither an
    // old flag nor a new choice.
    setEuiDisplay(std::nullopt);
    // Class 2 asks the user, class 1 stores false, and any other class stores true, the last two
    // without a dialog.
    const int sizeClass = TileChoiceRules::sizeClass(tileSize_);
    if (sizeClass == 2) {
        openEuiDialog(period);
        return;
    }
    // Wide or tall tiles have room for the EUI figure; a 1 × 1 tile has none.
    euiFlag_->set(sizeClass != 1);
    setEuiDisplay(euiFlag_->value());
    writeChoice(category, period);
}

// Distinguishes three cases: no value erases the tile's entry, while true and false are both
// stored. For key "3" and true the document gets "eui_display": {"3": true}, and entries of other
// tiles stay.
void SelectCategoryPage::setEuiDisplay(std::optional<bool> shown) {
    Json& energy = state_->energy;
    if (!energy.is_object()) {
        energy = Json::object();
    }
    const std::string key = JsonValue::toStd(key_);
    const auto display = energy.find("eui_display");
    const bool present = display != energy.end() && display->is_object();
    // Erasing does not create an empty "eui_display", which would make the document differ from
    // the stored one and cause a needless save.
    if (!shown) {
        if (present) {
            display->erase(key);
        }
        return;
    }
    if (!present) {
        energy["eui_display"] = Json::object();
    }
    energy["eui_display"][key] = *shown;
}

void SelectCategoryPage::openEuiDialog(const QString& period) {
    // Each dialog starts with the switch off, whatever an earlier one left in the cell.
    euiFlag_->set(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The switch gets its own shared pointer to the cell, so it does not depend on the page;
    // "done" reads the same cell through the page.
    const auto flag = euiFlag_;
    auto* toggle = new StdSwitch([flag](bool on) { flag->set(on); }, flag->value());
    toggle->setObjectName(QStringLiteral("show_eui"));
    auto* row = new LabeledWidget(QStringLiteral("show_eui"), toggle);
    row->setMinimumWidth(280);
    column->addWidget(row);

    ZelvoButton::Options options;
    options.color = ZelvoColors::active;
    options.labelStyle = ZelvoStyle::buttonLabel;
    options.width = 200;
    auto* done = new ZelvoButton(
        QStringLiteral("done"),
        [this, period] {
            // The flag is written and the dialog finished before writeChoice(), because that call
            // closes the sheet this page belongs to.
            setEuiDisplay(euiFlag_->value());
            if (euiDialog_) {
                euiDialog_->finish();
            }
            writeChoice(QString(TileCategory::energy), period);
        },
        options);
    done->setObjectName(QStringLiteral("done"));
    euiDialog_ = TitledDialog::open(this, QStringLiteral("eui_settings"), content, done, false);
}

void SelectCategoryPage::writeChoice(const QString& category, const QString& period) {
    const auto categoryCell = state_->categories->value(key_);
    const auto periodCell = state_->periods->value(key_);
    // The period is set before the category, so anything reacting to the category's change already
    // finds the matching period.
    if (periodCell) {
        periodCell->set(period);
    }
    if (categoryCell) {
        categoryCell->set(category);
    }
    // Closing comes last, once both cells are filled; callers likewise do nothing with the page
    // after writeChoice().
    ModalOverlay::closeFrom(this);
}

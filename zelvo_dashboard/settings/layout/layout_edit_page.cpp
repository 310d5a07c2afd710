/*
 * Edits a layout on a working copy and writes it back through a coroutine. The constructor fills
 * the layout and energy documents, body() hands them to the pattern maker together with the shared
 * cells, and the tiles change those cells while the page is open. save() collects the cells into
 * "positionData", stores the layout first and the energy document second, and leaves the page when
 * both succeeded. Since the page can be destroyed while a save is awaited, its members are touched
 * again only after a check. reselect() replaces the editor with the pattern chooser, which builds
 * a fresh editor in turn.
 */
#include "settings/layout/layout_edit_page.h"

#include "app/app_context.h"
#include "controls/zelvo_button.h"
#include "dialogs/zelvo_dialog.h"
#include "page/screen_area.h"
#include "page/zelvo_page_controller.h"
#include "session/user_documents.h"
#include "settings/layout/layout_edit_state.h"
#include "settings/layout/layout_select_page.h"
#include "settings/layout/tile_class_edit.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/layout/layout_patterns.h"
#include "tiles/parts/tile_categories.h"

#include <QPointer>

namespace {

// A cell that yields no document gives the JSON of a default SettingsDocument, so callers need no
// separate missing case.
Json documentOf(const CellDirectory& cells, QLatin1StringView cellName) {
    return SettingsDocument::fromCell(cells, QString(cellName)).value_or(SettingsDocument()).json();
}

} // namespace

LayoutEditPage::LayoutEditPage(AppContext& context, std::optional<QString> pattern, QWidget* parent)
    : ZelvoPage(parent), context_(context),
      state_(std::make_shared<LayoutEditState>(LayoutEditState{context})),
      saveButton_(buttonHeader(QStringLiteral("save"),
                               [this] { QCoro::connect(save(), this, [](bool) {}); })) {
    setFlags(FL_NOSCROLL);
    setTitle(QStringLiteral("edit_pattern"));
    setBackButton(nullptr);
    saveButton_->setObjectName(QStringLiteral("save"));
    setActions({saveButton_});
    // A given pattern starts from a document holding nothing but "pattern", so no saved tile
    // entries come along.
    if (pattern) {
        pattern_ = *pattern;
        layout_ = Json{{"pattern", JsonValue::toStd(pattern_)}};
    } else {
        layout_ = documentOf(context_.cells(), CellName::layoutSettings);
        const std::optional<QString> saved = JsonValue::text(layout_, "pattern");
        // A code this program cannot draw would leave nothing to edit.
        pattern_ = saved && LayoutPatterns::find(*saved) ? *saved : QString(defaultPattern);
        layout_["pattern"] = JsonValue::toStd(pattern_);
    }
    state_->energy = documentOf(context_.cells(), CellName::energySettings);
    // An empty document counts as not loaded: storedEnergy_ then keeps no value, and save() skips
    // the energy step however the tiles change state_->energy.
    if (!state_->energy.empty()) {
        storedEnergy_ = state_->energy;
    }
}

// Null before body() has made the maker, and also when the widget at that position is not an
// editable tile.
TileClassEdit* LayoutEditPage::tile(int position) const {
    return maker_ ? qobject_cast<TileClassEdit*>(maker_->tile(position)) : nullptr;
}

QWidget* LayoutEditPage::body() {
    LayoutPatternMaker::Options options;
    options.patternName = pattern_;
    options.dbLayout = layout_;
    options.categoryCells = state_->categories;
    options.periodCells = state_->periods;
    options.energyData = state_->energy;
    options.tilePosMapDimen = state_->sizes;
    // The lambda holds its own shared pointer to the state and a copy of the screen size, so
    // making a tile does not reach back into this page.
    options.editTile = [state = state_, screen = screenSize()](int position,
                                                               QSize size) -> QWidget* {
        return new TileClassEdit(QString::number(position), size, state, screen);
    };
    maker_ = new LayoutPatternMaker(TileDisplay::edit, std::move(options));
    // At most this high; less when the app bar and footer need more room.
    maker_->setMaximumHeight(std::max(0, pageSize().height() - bodyAllowance));
    maker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return maker_;
}

QWidget* LayoutEditPage::footer() {
    reselectButton_ = buttonFooter(QStringLiteral("reselect"), [this] { reselect(); });
    return reselectButton_;
}

// Walks the category cells, so a tile left empty is still written, with "cat" as an empty string.
// For key "2" with energy chosen the entry holds width, height, "cat" and "period"; for carbon it
// has no "period".
Json LayoutEditPage::positionData() const {
    Json positions = Json::object();
    for (auto it = state_->categories->constBegin(); it != state_->categories->constEnd(); ++it) {
        const QSize size = state_->sizes->value(it.key());
        const QString category = it.value()->value();
        Json entry = Json::object();
        entry["width"] = size.width();
        entry["height"] = size.height();
        entry["cat"] = JsonValue::toStd(category);
        if (category == TileCategory::energy || category == TileCategory::water) {
            // A missing period cell is stored as an empty period.
            const auto period = state_->periods->value(it.key());
            entry["period"] = JsonValue::toStd(period ? period->value() : QString());
        }
        positions[JsonValue::toStd(it.key())] = std::move(entry);
    }
    return positions;
}

QCoro::Task<bool> LayoutEditPage::save() {
    // A second tap while a save is running returns at once instead of starting another write.
    if (saving_) {
        co_return false;
    }
    saving_ = true;
    // Turns null if the page is deleted during an await; the waiting screen, saving_ and the
    // documents may be used only after checking it.
    const QPointer<LayoutEditPage> self(this);
    layout_["positionData"] = positionData();

    showWaitingScreen();
    const bool layoutSaved = co_await UserDocuments::save(context_, UserDocuments::layout, layout_);
    if (!self) {
        co_return layoutSaved;
    }
    closeWaitingScreen();
    if (!layoutSaved) {
        saving_ = false;
        co_await ZelvoDialog::message(this, QStringLiteral("fail"));
        co_return false;
    }

    bool energySaved = true;
    // Skipped when the document was not loaded or still equals the last known stored one, so
    // choices that leave the energy document alone cost no second save.
    if (storedEnergy_ && *storedEnergy_ != state_->energy) {
        showWaitingScreen();
        // A copy taken before the await, so that storedEnergy_ later records exactly what was
        // sent, even if the state changes meanwhile.
        const Json energy = state_->energy;
        energySaved = co_await UserDocuments::save(context_, UserDocuments::energy, energy);
        if (!self) {
            co_return energySaved;
        }
        closeWaitingScreen();
        // After a failure storedEnergy_ keeps the old document, so the next save finds the
        // difference again and retries it.
        if (energySaved) {
            storedEnergy_ = energy;
        }
    }
    saving_ = false;
    if (!energySaved) {
        co_await ZelvoDialog::message(this, QStringLiteral("fail"));
        co_return false;
    }
    // The editor goes with the pop: the message stays on the screen.
    const QPointer<QWidget> screen = ScreenArea::of(this);
    ZelvoPageController::popPage();
    if (screen) {
        co_await ZelvoDialog::message(screen, QStringLiteral("succeed"));
    }
    co_return true;
}

// Empties the shared choice maps before leaving. Unsaved changes to the energy document are
// dropped too, because the next editor makes its own state from the context.
void LayoutEditPage::reselect() {
    state_->categories->clear();
    state_->periods->clear();
    pushPage(chooser(context_, pattern_));
}

// The callback keeps a reference to the context and none to this editor, so it works after the
// editor is gone, but the context must outlive the chooser.
LayoutSelectPage* LayoutEditPage::chooser(AppContext& context, const QString& pattern) {
    return new LayoutSelectPage(
        pattern, [&context](const QString& chosen) { return new LayoutEditPage(context, chosen); });
}

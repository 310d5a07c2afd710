/*
 * Edits two meter selections and two thresholds in memory and hands them on for storing only in
 * save(). The point list is loaded first; main() then calls setUp(), which makes the selections
 * and the text cells, and body() builds widgets that share them. chooseMeters() changes one
 * selection through a bottom sheet, and the list watching that selection follows. This state must
 * exist before body() or save() can use it; a null consumption_ marks that it does not yet.
 */
#include "settings/water/water_efficiency_page.h"

#include "app/app_context.h"
#include "controls/labeled_widget.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "dialogs/zelvo_dialog.h"
#include "session/user_documents.h"
#include "settings/parts/editor_save.h"
#include "settings/parts/meter_selection.h"
#include "settings/parts/plus_button.h"
#include "settings/parts/selected_meter_list.h"
#include "settings/parts/threshold_input.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/console_log.h"
#include "style/frame.h"
#include "style/words.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Names the load in setFutureData() and its result in getFutureData(); both must use the same
// text.
const QString pointListOperation = QStringLiteral("pointList");
// Used only when the document has no threshold object. Excellent must stay above good, or an
// untouched page would fail the check in save().
const QString defaultExcellent = QStringLiteral("20");
const QString defaultGood = QStringLiteral("5");

QLabel* caption(const QString& text, const ZelvoStyle::TextStyle& style) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(style));
    return label;
}

// Starts as an explicit array so that an empty list of ids gives [] and not null.
Json idList(const QStringList& ids) {
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(JsonValue::toStd(id));
    }
    return list;
}

} // namespace

WaterEfficiencyPage::WaterEfficiencyPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    setFlags(FL_FUTURE);
    setTitle(QStringLiteral("water_ef"));
    setBackButton(nullptr);
    // The result is dropped because save() shows its own dialog when it refuses the input.
    setActions({buttonHeader(QStringLiteral("save"),
                             [this] { QCoro::connect(save(), this, [](bool) {}); })});
    setFutureData({{pointListOperation,
                    [this] { return MeterSelection::loadPointList(context_.current()); }}});
}

const std::shared_ptr<MeterSelection>& WaterEfficiencyPage::meters(Panel panel) const {
    return panel == Panel::Consumption ? consumption_ : recycling_;
}

SelectedMeterList* WaterEfficiencyPage::meterList(Panel panel) const {
    return panel == Panel::Consumption ? consumptionList_ : recyclingList_;
}

void WaterEfficiencyPage::setUp() {
    const SettingsDocument document =
        SettingsDocument::fromCell(context_.cells(), CellName::waterSettings)
            .value_or(SettingsDocument());
    const Json meters = MeterSelection::metersOfUsage(
        context_.current().get(), getFutureData(pointListOperation).value_or(Json::object()),
        QStringLiteral("wmeter"));
    consumption_ = std::make_shared<MeterSelection>(meters, document.list("wc_meter"));
    recycling_ = std::make_shared<MeterSelection>(meters, document.list("wr_meter"));

    const Json* thresholds = JsonValue::member(document.json(), "wr_rating_threshold");
    // The defaults stand in for the whole object, not for single keys: if only "excellent" is
    // stored, good starts empty, and save() refuses until it holds a number.
    const bool hasThresholds = thresholds && thresholds->is_object();
    excellent_ = StateCell<QString>::of(
        hasThresholds ? ThresholdInput::textOf(*thresholds, "excellent", thresholdLength)
                      : defaultExcellent);
    good_ = StateCell<QString>::of(
        hasThresholds ? ThresholdInput::textOf(*thresholds, "good", thresholdLength) : defaultGood);
}

void WaterEfficiencyPage::main() {
    // Only the first call sets up; doing it again would throw away meters and thresholds not yet
    // saved.
    if (!consumption_) {
        setUp();
    }
}

QWidget* WaterEfficiencyPage::body() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);

    auto* metersTitle = caption(word(QStringLiteral("select_devices")), ZelvoStyle::title);
    metersTitle->setContentsMargins(8, 0, 0, 0);
    column->addWidget(metersTitle);
    auto* panels = new QWidget;
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The stretch of 1 on both panels shares out the width between them; the divider has none.
    row->addWidget(panel(Panel::Consumption, QStringLiteral("water_consumption")), 1);
    row->addWidget(TileParts::divider(Qt::Vertical));
    row->addWidget(panel(Panel::Recycling, QStringLiteral("water_recycle")), 1);
    Frame::Options frameOptions;
    frameOptions.padding = QMargins(8, 8, 8, 8);
    column->addWidget(new Frame({panels}, frameOptions));

    column->addSpacing(12);
    auto* rateTitle = caption(word(QStringLiteral("water_recycle_rate")), ZelvoStyle::title);
    rateTitle->setContentsMargins(8, 0, 0, 0);
    column->addWidget(rateTitle);
    auto* inputs = new QWidget;
    auto* inputRow = new QHBoxLayout(inputs);
    inputRow->setContentsMargins(0, 8, 0, 8);
    inputRow->setSpacing(32);
    const QString more = QStringLiteral(" (>):");
    const QString percent = QStringLiteral("%");
    // The input gets the page's own cell, the one save() reads later.
    auto* excellent = new ThresholdInput(word(QStringLiteral("excellent")) + more, excellent_,
                                         thresholdLength, percent);
    excellent->setObjectName(QStringLiteral("excellent"));
    auto* good =
        new ThresholdInput(word(QStringLiteral("good")) + more, good_, thresholdLength, percent);
    good->setObjectName(QStringLiteral("good"));
    inputRow->addWidget(excellent);
    inputRow->addWidget(good);
    inputRow->addStretch(1);
    Frame::Options rateOptions;
    rateOptions.padding = QMargins(16, 12, 16, 8);
    column->addWidget(new Frame(
        {caption(word(QStringLiteral("rating_threshold")), ZelvoStyle::tileTitle), inputs},
        rateOptions));
    column->addStretch(1);
    return area;
}

// Builds one panel: a label with the plus button above the list. The panel's selection must exist
// already, since SelectedMeterList uses it in its constructor.
QWidget* WaterEfficiencyPage::panel(Panel panel, const QString& labelKey) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    LabeledWidget::Options labelOptions;
    labelOptions.padding = QMargins(8, 0, 0, 0);
    labelOptions.style = ZelvoStyle::tileTitle;
    auto* plus =
        new PlusButton([this, panel] { QCoro::connect(chooseMeters(panel), this, [] {}); });
    column->addWidget(new LabeledWidget(labelKey, plus, labelOptions));
    // Remembered for meterList(). The widget tree owns the list, and building the body again
    // overwrites the pointer.
    auto* list = new SelectedMeterList(meters(panel));
    (panel == Panel::Consumption ? consumptionList_ : recyclingList_) = list;
    column->addWidget(list);
    return box;
}

QCoro::Task<> WaterEfficiencyPage::chooseMeters(Panel panel) {
    // Copies, not references: they keep the selections alive while the sheet is open. After the
    // wait only own is touched, so the page itself may be gone by then.
    const std::shared_ptr<MeterSelection> own = meters(panel);
    const std::shared_ptr<MeterSelection> other =
        meters(panel == Panel::Consumption ? Panel::Recycling : Panel::Consumption);
    // setUp() makes both selections together, so testing one covers the other.
    if (!own) {
        co_return;
    }
    ConsoleLog::line(QStringLiteral("meters ") + JsonText::dumpText(own->meters()));
    // A meter taken by the other panel is not offered here.
    own->rebuild(other->selected());
    co_await ZelvoBottomSheet::show(this, QStringLiteral("select_meters"), own->sheetContent(),
                                    0.8);
    // Runs however the sheet was closed, as its result is not looked at.
    own->takeSelection();
}

QCoro::Task<bool> WaterEfficiencyPage::save() {
    if (!consumption_) {
        co_await ZelvoDialog::message(this, QStringLiteral("still_loading"));
        co_return false;
    }
    bool excellentRead = false;
    bool goodRead = false;
    const int excellent = excellent_->value().toInt(&excellentRead);
    const int good = good_->value().toInt(&goodRead);
    // Both must be whole numbers, good below excellent and excellent at most 100: 20 and 5 pass, 5
    // and 5 or 101 and 5 do not, and an empty input does not read as a number.
    if (!excellentRead || !goodRead || excellent <= good || excellent > 100) {
        co_await ZelvoDialog::error(this, QStringLiteral("set_fail"));
        co_return false;
    }
    Json document = Json::object();
    document["wc_meter"] = idList(consumption_->selected());
    document["wr_meter"] = idList(recycling_->selected());
    // Stored as numbers although the inputs hold text; textOf() turns them back into text on the
    // next load.
    document["wr_rating_threshold"] = Json{{"excellent", excellent}, {"good", good}};
    ConsoleLog::line(QStringLiteral("waterSettings ") + JsonText::dumpText(document));
    co_return co_await EditorSave::run(context_, this, UserDocuments::water, std::move(document),
                                       QStringLiteral("set_fail"));
}

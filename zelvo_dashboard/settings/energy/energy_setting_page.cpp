/*
 * Loads the energy settings into editable state cells, lets the inputs change them and writes them
 * back into the stored document on save. The first main() run calls setUp(), which fills the cells
 * from the settings cell and the fetched point list; body() then hands the same cells to the
 * widgets, so an edit is in place when save() reads them. save() starts from the document in the
 * settings cell and replaces only the keys edited here. Everything past setUp() relies on meters_
 * being set, which is why save() and chooseMeters() test it first.
 */
#include "settings/energy/energy_setting_page.h"

#include "app/app_context.h"
#include "controls/labeled_widget.h"
#include "controls/toggle_switch.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "dialogs/zelvo_dialog.h"
#include "dialogs/zelvo_popup_menu.h"
#include "session/user_documents.h"
#include "settings/parts/editor_save.h"
#include "settings/parts/meter_selection.h"
#include "settings/parts/plus_button.h"
#include "settings/parts/selected_meter_list.h"
#include "settings/parts/threshold_input.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "style/frame.h"
#include "style/words.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Names the fetched point list both where the constructor registers the loader and where setUp()
// picks up the result, so the two must stay the same.
const QString pointListOperation = QStringLiteral("pointList");
// The defaults are texts because the cells hold what the inputs show; save() turns them into
// numbers.
const QString defaultExcellent = QStringLiteral("142");
const QString defaultGood = QStringLiteral("225");
const QString pastTwelveMonthsCode = QStringLiteral("-1");

QLabel* caption(const QString& text, const ZelvoStyle::TextStyle& style) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(style));
    return label;
}

// Keys count from 0 and label words from 1: key "0" carries "month1" and key "11" carries
// "month12". The key is what startMonth_ holds and what is stored.
Json monthChoices() {
    Json months = Json::object();
    for (int month = 0; month < 12; ++month) {
        months[std::to_string(month)] = Json{{"label", "month" + std::to_string(month + 1)}};
    }
    return months;
}

} // namespace

EnergySettingPage::EnergySettingPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    setFlags(FL_FUTURE);
    setTitle(QStringLiteral("energy_ef"));
    setBackButton(nullptr);
    // The result of save() is dropped here because save() shows its own messages when it refuses.
    setActions({buttonHeader(QStringLiteral("save"),
                             [this] { QCoro::connect(save(), this, [](bool) {}); })});
    setFutureData({{pointListOperation,
                    [this] { return MeterSelection::loadPointList(context_.current()); }}});
}

// Runs once, from the first main(). A missing settings document or point list is replaced by an
// empty one, so the page still opens, with the defaults below.
void EnergySettingPage::setUp() {
    const SettingsDocument document =
        SettingsDocument::fromCell(context_.cells(), CellName::energySettings)
            .value_or(SettingsDocument());
    const Json pointList = getFutureData(pointListOperation).value_or(Json::object());
    meters_ = std::make_shared<MeterSelection>(
        MeterSelection::metersOfUsage(context_.current().get(), pointList,
                                      QStringLiteral("emeter")),
        document.list("meter"));

    // The defaults apply only when the stored thresholds are missing or not an object. As soon as
    // there is an object, both texts come from it.
    const Json* thresholds = JsonValue::member(document.json(), "eui_rating_threshold");
    const bool hasThresholds = thresholds && thresholds->is_object();
    excellent_ = StateCell<QString>::of(
        hasThresholds ? ThresholdInput::textOf(*thresholds, "excellent", thresholdLength)
                      : defaultExcellent);
    good_ = StateCell<QString>::of(
        hasThresholds ? ThresholdInput::textOf(*thresholds, "good", thresholdLength) : defaultGood);

    // No readable period counts as the past twelve months, just like -1, and the month menu then
    // starts at "0". A stored 3 turns the switch off and selects key "3", labelled "month4".
    const std::optional<int> period = document.number("eui_period");
    const bool pastTwelve = !period || *period == -1;
    pastTwelveMonths_ = StateCell<bool>::of(pastTwelve);
    startMonth_ =
        StateCell<QString>::of(pastTwelve ? QStringLiteral("0") : QString::number(*period));
    // Taken from the cells' starting values, so that save() can tell whether the period was
    // edited.
    loadedPastTwelve_ = pastTwelve;
    loadedMonth_ = startMonth_->value();
}

void EnergySettingPage::main() {
    if (!meters_) {
        setUp();
    }
    const bool pastTwelve = watch(pastTwelveMonths_);
    // The row is null until periodChoice() has built it; until then there is nothing to hide, and
    // periodChoice() sets the first visibility itself.
    if (startMonthRow_) {
        startMonthRow_->setVisible(!pastTwelve);
    }
}

// Needs the cells from setUp(): the meter list, the inputs and the month menu are all built on
// them.
QWidget* EnergySettingPage::body() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);

    LabeledWidget::Options titleOptions;
    titleOptions.style = ZelvoStyle::title;
    titleOptions.padding = QMargins(8, 0, 0, 0);
    auto* plus = new PlusButton([this] { QCoro::connect(chooseMeters(), this, [] {}); });
    column->addWidget(new LabeledWidget(QStringLiteral("select_devices"), plus, titleOptions));
    meterList_ = new SelectedMeterList(meters_);
    column->addWidget(meterList_);

    column->addSpacing(12);
    auto* euiTitle = caption(word(QStringLiteral("eui_settings")), ZelvoStyle::title);
    euiTitle->setContentsMargins(8, 0, 0, 0);
    column->addWidget(euiTitle);
    Frame::Options frameOptions;
    frameOptions.padding = QMargins(16, 12, 16, 16);
    auto* frame = new Frame({}, frameOptions);
    frame->addChild(caption(word(QStringLiteral("rating_threshold")), ZelvoStyle::tileTitle));
    frame->addChild(thresholds());
    frame->addChild(caption(word(QStringLiteral("period")), ZelvoStyle::tileTitle));
    frame->addChild(periodChoice());
    column->addWidget(frame);
    column->addStretch(1);
    return area;
}

// Each input edits its cell directly. The "(<)" in the labels marks the values as upper bounds,
// which is why save() refuses a good threshold below the excellent one.
QWidget* EnergySettingPage::thresholds() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 16);
    row->setSpacing(32);
    const QString less = QStringLiteral(" (<):");
    auto* excellent =
        new ThresholdInput(word(QStringLiteral("excellent")) + less, excellent_, thresholdLength);
    excellent->setObjectName(QStringLiteral("excellent"));
    auto* good = new ThresholdInput(word(QStringLiteral("good")) + less, good_, thresholdLength);
    good->setObjectName(QStringLiteral("good"));
    row->addWidget(excellent);
    row->addWidget(good);
    row->addStretch(1);
    return box;
}

QWidget* EnergySettingPage::periodChoice() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    auto* toggle = new ToggleSwitch(pastTwelveMonths_, {}, QStringLiteral("specific_period"),
                                    QStringLiteral("past_12_mth"));
    column->addWidget(toggle, 0, Qt::AlignLeft);

    startMonthRow_ = new QWidget;
    auto* row = new QHBoxLayout(startMonthRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(
        caption(word(QStringLiteral("start_month")) + QStringLiteral(":"), ZelvoStyle::std));
    monthMenu_ = new ZelvoPopupMenu(startMonth_, startMonth_->value(), monthChoices(), 150);
    row->addWidget(monthMenu_);
    row->addStretch(1);
    // Matches what main() does on later runs, so the row is right from the moment it is built.
    startMonthRow_->setVisible(!pastTwelveMonths_->value());
    column->addWidget(startMonthRow_);
    return box;
}

QCoro::Task<> EnergySettingPage::chooseMeters() {
    // The local copy keeps the selection alive while the sheet is open; after the wait only this
    // copy is used and no member of the page.
    const std::shared_ptr<MeterSelection> meters = meters_;
    if (!meters) {
        co_return;
    }
    // The order matters: the choices are rebuilt before the sheet takes its content from them, and
    // the selection is taken over only after the sheet has closed. How it was closed is not looked
    // at.
    meters->rebuild();
    co_await ZelvoBottomSheet::show(this, QStringLiteral("select_devices"), meters->sheetContent(),
                                    0.8);
    meters->takeSelection();
}

QCoro::Task<bool> EnergySettingPage::save() {
    if (!meters_) {
        co_await ZelvoDialog::message(this, QStringLiteral("still_loading"));
        co_return false;
    }
    // toInt() reports failure through the flags and returns 0, so the flags have to be tested as
    // well as the numbers. Equal thresholds pass: 142 and 142 are stored, while excellent 225 with
    // good 142 is refused.
    bool excellentRead = false;
    bool goodRead = false;
    const int excellent = excellent_->value().toInt(&excellentRead);
    const int good = good_->value().toInt(&goodRead);
    // An empty or unreadable threshold, or a good one below the excellent one.
    if (!excellentRead || !goodRead || good < excellent) {
        co_await ZelvoDialog::error(this, QStringLiteral("set_fail"));
        co_return false;
    }
    // Read anew from the cell rather than kept from setUp(), so that keys this page does not edit
    // keep the values they have at the time of saving.
    Json document = SettingsDocument::fromCell(context_.cells(), CellName::energySettings)
                        .value_or(SettingsDocument())
                        .json();
    Json meterIds = Json::array();
    for (const QString& id : meters_->selected()) {
        meterIds.push_back(JsonValue::toStd(id));
    }
    // Replaces the whole list; with no meter selected an empty array is stored.
    document["meter"] = std::move(meterIds);
    document["eui_rating_threshold"] = Json{{"excellent", excellent}, {"good", good}};
    // A document without the key gets one even when nothing was edited. The value is written as a
    // string: "-1" for the past twelve months, otherwise the month key, such as "3".
    const bool periodEdited =
        pastTwelveMonths_->value() != loadedPastTwelve_ || startMonth_->value() != loadedMonth_;
    if (periodEdited || !document.contains("eui_period")) {
        document["eui_period"] = JsonValue::toStd(
            pastTwelveMonths_->value() ? pastTwelveMonthsCode : startMonth_->value());
    }
    co_return co_await EditorSave::run(context_, this, UserDocuments::energy, std::move(document),
                                       QStringLiteral("set_fail"));
}

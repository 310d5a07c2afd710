/*
 * Loads the carbon document, lets the user edit its levels and writes it back. The loader runs
 * first; main then calls setUp once, which moves the saved values under the current years and
 * fills the cells. The table edits those same cells, with count_ telling how many rows are in use.
 * Preview and save both go through validated, which builds a fresh document from the cells;
 * preview only draws it, while save also hands it to EditorSave.
 */
#include "settings/carbon/carbon_fp_setting_page.h"

#include "app/app_context.h"
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_dialog.h"
#include "session/user_documents.h"
#include "session/zelvo_controller.h"
#include "settings/parts/editor_save.h"
#include "state/cell_names.h"
#include "state/checked_number.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"
#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/line_graph_tile_widget.h"
#include "tiles/parts/tile_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Names the loader in setFutureData and fetches its result in setUp, so both must use the same
// key.
const QString documentOperation = QStringLiteral("document");
const QString category = QStringLiteral("carbonFp");

// No controller, a failed read and a document that is not an object all give an empty object, and
// the page then opens with one blank level. The controller is taken by value so that the coroutine
// keeps it alive while it waits.
QCoro::Task<std::optional<Json>> loadDocument(std::shared_ptr<ZelvoController> controller) {
    if (!controller) {
        co_return Json::object();
    }
    const std::optional<Json> document = co_await controller->api().readJsonFile(
        UserDocuments::storedName(controller->loginName(), UserDocuments::carbon));
    co_return document && document->is_object() ? *document : Json::object();
}

// Accepts a year as a number or as text, since validated writes the years as text. Both 2021 and
// "2021" give 2021; 2021.5 or "abc" give nothing.
std::optional<qint64> yearOf(const Json& year) {
    if (year.is_number_integer()) {
        return year.get<qint64>();
    }
    if (year.is_string()) {
        bool ok = false;
        const qint64 value = JsonValue::fromStd(year.get<std::string>()).toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
    return std::nullopt;
}

// A stored value as its input shows it: no exponent, no trailing zeros.
QString valueText(const Json& value) {
    if (value.is_number_integer()) {
        return QString::number(value.get<qint64>());
    }
    if (!value.is_number()) {
        return QString();
    }
    // The fixed format always leaves two decimals, so only zeros after the point can be chopped:
    // 12.50 becomes "12.5" and 100.00 becomes "100". Integers have returned above, because
    // chopping would turn 100 into 1.
    QString text = QString::number(value.get<double>(), 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

// Whole numbers are stored as integers, the others with their decimals.
Json storedValue(double value) {
    // 5.0 is stored as 5 and 2.5 stays as it is. A whole number for which CheckedNumber gives no
    // qint64 falls through and stays a double.
    if (value == std::floor(value)) {
        if (const auto whole = CheckedNumber::whole<qint64>(value)) {
            return *whole;
        }
    }
    return value;
}

} // namespace

CarbonFpSettingPage::CarbonFpSettingPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context), count_(StateCell<int>::of(1)) {
    setFlags(FL_FUTURE);
    setTitle(QStringLiteral("carbon_fp"));
    setBackButton(nullptr);
    setActions({buttonHeader(QStringLiteral("save"),
                             [this] { QCoro::connect(save(), this, [](bool) {}); })});
    setFutureData({{documentOperation, [this] { return loadDocument(context_.current()); }}});
    // The cells of all possible rows are made once and afterwards only set, never replaced, so the
    // table and the watchers can hold on to them. Rows from count_ onwards are kept blank.
    for (int index = 0; index < CarbonLevelTable::maxLevels; ++index) {
        CarbonLevelTable::Level level;
        level.name = StateCell<QString>::of(QString());
        for (auto& value : level.values) {
            value = StateCell<QString>::of(QString());
        }
        levels_.push_back(std::move(level));
    }
}

int CarbonFpSettingPage::levelCount() const {
    return count_->value();
}

const std::shared_ptr<StateCell<QString>>& CarbonFpSettingPage::name(int level) const {
    // Levels count from 1 here but from 0 in levels_. A level outside the range makes at() throw.
    return levels_.at(level - 1).name;
}

const std::shared_ptr<StateCell<QString>>& CarbonFpSettingPage::value(int level, int year) const {
    return levels_.at(level - 1).values.at(year);
}

void CarbonFpSettingPage::setUp() {
    setUp_ = true;
    const Json loaded = getFutureData(documentOperation).value_or(Json::object());
    document_ = loaded.is_object() ? loaded : Json::object();
    const Json* savedYears = JsonValue::member(document_, "years");
    const Json* levelData = JsonValue::member(document_, "levelData");
    // A copy: the shifting below changes only this, and document_ stays as it was loaded.
    Json levels = levelData && levelData->is_object() ? *levelData : Json::object();

    const int thisYear = context_.cells().dateTimeInfo()->value().date().year();
    // The current year is the last one shown. With five years in 2024, the first is 2020.
    const int shownFirst = thisYear - (CarbonLevelTable::yearCount - 1);
    for (int offset = 0; offset < CarbonLevelTable::yearCount; ++offset) {
        years_.append(QString::number(shownFirst + offset));
    }

    // Values saved in an earlier year move left by the years that passed, so
    // that each stays under its own year; the new years start at 0.
    if (savedYears && savedYears->is_array() && !savedYears->empty()) {
        // Only the first saved year is read; the others are taken to follow it one by one. If it
        // cannot be read, the shift is 0 and the values stay where they are.
        const std::optional<qint64> savedFirst = yearOf(savedYears->front());
        // A far-off year from outside is brought near first, so nothing overflows.
        const qint64 near =
            savedFirst ? std::clamp<qint64>(*savedFirst, shownFirst - 100, shownFirst + 100)
                       : shownFirst;
        const auto shift = static_cast<std::size_t>(std::abs(near - shownFirst));
        for (auto it = levels.begin(); it != levels.end(); ++it) {
            if (!it.value().is_object()) {
                continue;
            }
            const auto data = it.value().find("data");
            if (data == it.value().end() || !data->is_array()) {
                continue;
            }
            // Past the list's length every value is 0 anyway.
            const std::size_t steps = std::min<std::size_t>(shift, data->size());
            // Saved from 2018 and shown from 2020, the shift is 2, and [1, 2, 3, 4, 5] becomes [3,
            // 4, 5, 0, 0]. The length of the list does not change.
            for (std::size_t step = 0; step < steps; ++step) {
                data->erase(data->begin());
                data->push_back(0);
            }
        }
    }

    // Without saved levels the count keeps its initial 1, so there is a row to type in.
    if (!levels.empty()) {
        count_->set(std::min<int>(static_cast<int>(levels.size()), CarbonLevelTable::maxLevels));
    }
    int row = 0;
    // Rows are filled in the order of iteration, whatever the keys say: entries "2" and "5" become
    // levels 1 and 2, and are saved under those numbers.
    for (auto it = levels.begin(); it != levels.end() && row < CarbonLevelTable::maxLevels;
         ++it, ++row) {
        const Json& entry = it.value();
        // Cut to what the input takes, so that what is saved is what is shown.
        levels_[row].name->set(
            JsonValue::text(entry, "name").value_or(QString()).left(CarbonLevelTable::nameLength));
        const Json* data = JsonValue::member(entry, "data");
        if (!data || !data->is_array()) {
            continue;
        }
        for (std::size_t year = 0; year < data->size() && year < CarbonLevelTable::yearCount;
             ++year) {
            levels_[row].values[year]->set(valueText(data->at(year)));
        }
    }
}

void CarbonFpSettingPage::main() {
    // A rebuild of the page must not run setUp again: it would append the years a second time and
    // overwrite what has been typed.
    if (!setUp_) {
        setUp();
    }
}

QWidget* CarbonFpSettingPage::body() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    // The table shares the page's cells, so what is typed is there for validated without being
    // copied back.
    table_ = new CarbonLevelTable(
        years_, count_, levels_, [this] { addLevel(); },
        [this](int level) { QCoro::connect(deleteLevel(level), this, [] {}); });
    column->addWidget(table_);
    column->addSpacing(20);

    ZelvoButton::Options options;
    options.color = ZelvoColors::active;
    options.labelStyle = ZelvoStyle::buttonLabel;
    options.width = 100;
    auto* previewButton = new ZelvoButton(
        QStringLiteral("preview"), [this] { QCoro::connect(preview(), this, [](bool) {}); },
        options);
    column->addWidget(previewButton, 0, Qt::AlignLeft);
    column->addWidget(TileParts::divider(Qt::Horizontal));

    previewArea_ = new QWidget;
    previewArea_->setFixedHeight(previewHeight);
    previewLayout_ = new QHBoxLayout(previewArea_);
    previewLayout_->setContentsMargins(0, 8, 0, 0);
    previewLayout_->setSpacing(0);
    previewArea_->hide();
    column->addWidget(previewArea_);
    column->addStretch(1);
    return area;
}

void CarbonFpSettingPage::addLevel() {
    // The new row needs no clearing, because rows beyond the count are already blank.
    if (count_->value() < CarbonLevelTable::maxLevels) {
        count_->set(count_->value() + 1);
    }
}

QCoro::Task<> CarbonFpSettingPage::deleteLevel(int level) {
    const int count = count_->value();
    if (count <= 1) {
        co_await ZelvoDialog::error(this, QStringLiteral("min_level"));
        co_return;
    }
    if (level < 1 || level > count) {
        co_return;
    }
    // Only the contents move up, the cells stay in place. Deleting level 1 of 3 copies row 1 to
    // row 0 and row 2 to row 1, then blanks row 2 and sets the count to 2. Going upwards matters:
    // each row is read before it is overwritten.
    for (int row = level - 1; row + 1 < count; ++row) {
        levels_[row].name->set(levels_[row + 1].name->value());
        for (int year = 0; year < CarbonLevelTable::yearCount; ++year) {
            levels_[row].values[year]->set(levels_[row + 1].values[year]->value());
        }
    }
    // Blanked so that addLevel does not bring back the old text when it shows this row again.
    levels_[count - 1].name->set(QString());
    for (const auto& value : levels_[count - 1].values) {
        value->set(QString());
    }
    count_->set(count - 1);
}

// Stops at the first problem and writes its word key to problem, which must not be null; on
// success problem is left alone. The result is built from the cells and years_ alone, so other
// members of the loaded document are not carried over.
std::optional<Json> CarbonFpSettingPage::validated(QString* problem) const {
    Json levelData = Json::object();
    for (int row = 0; row < count_->value(); ++row) {
        const CarbonLevelTable::Level& level = levels_.at(row);
        const QString name = level.name->value();
        if (name.isEmpty()) {
            *problem = QStringLiteral("empty_name");
            return std::nullopt;
        }
        Json data = Json::array();
        for (const auto& cell : level.values) {
            const QString text = cell->value();
            // An empty input counts as 0 and is no error, unlike an empty name.
            if (text.isEmpty()) {
                data.push_back(0);
                continue;
            }
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok || !std::isfinite(number)) {
                *problem = QStringLiteral("invalid_input");
                return std::nullopt;
            }
            data.push_back(storedValue(number));
        }
        levelData[std::to_string(row + 1)] =
            Json{{"name", JsonValue::toStd(name)}, {"data", std::move(data)}};
    }
    Json years = Json::array();
    for (const QString& year : years_) {
        years.push_back(JsonValue::toStd(year));
    }
    return Json{{"levelData", std::move(levelData)}, {"years", std::move(years)}};
}

QCoro::Task<bool> CarbonFpSettingPage::preview() {
    QString problem;
    std::optional<Json> document = validated(&problem);
    if (!document) {
        co_await ZelvoDialog::error(this, problem);
        co_return false;
    }
    // From here document() returns what was entered, although nothing has been saved yet.
    document_ = std::move(*document);
    showPreview();
    co_return true;
}

void CarbonFpSettingPage::showPreview() {
    // There is no area to fill until body has run.
    if (!previewArea_) {
        return;
    }
    // takeAt only detaches an item from the layout, so both the item and its widget, the divider
    // included, have to be deleted here.
    while (QLayoutItem* item = previewLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The old donut has just been deleted and a single level does not make a new one, so the
    // pointer would dangle. previewGraph_ is always set again below.
    previewDonut_ = nullptr;
    const Json* levels = JsonValue::member(document_, "levelData");
    const bool several = levels && levels->is_object() && levels->size() > 1;
    LineGraphTileOptions options;
    options.isSmallTile = several;
    previewGraph_ = new LineGraphTileWidget(category, document_, QString(), screenSize(), options);
    previewLayout_->addWidget(previewGraph_, 1);
    if (several) {
        previewLayout_->addWidget(TileParts::divider(Qt::Vertical));
        previewDonut_ = new DonutChartTileWidget(category, document_, screenSize());
        previewLayout_->addWidget(previewDonut_, 1);
    }
    previewArea_->show();
}

QCoro::Task<bool> CarbonFpSettingPage::save() {
    // Before setUp the cells are blank and years_ is empty; saving then could replace the stored
    // document with an empty one.
    if (!setUp_) {
        co_await ZelvoDialog::message(this, QStringLiteral("still_loading"));
        co_return false;
    }
    QString problem;
    std::optional<Json> document = validated(&problem);
    if (!document) {
        co_await ZelvoDialog::error(this, problem);
        co_return false;
    }
    // Copied here because the original is moved into the save below. document() therefore returns
    // the entered state even when that save fails.
    document_ = *document;
    co_return co_await EditorSave::run(context_, this, UserDocuments::carbon, std::move(*document),
                                       QStringLiteral("fail"));
}

/*
 * Loads the building document and five pictures from the controller, lets the user edit them in
 * state cells, and saves them back. main() moves loaded data into the cells and into loadedTips_,
 * and body() then builds the inputs, picture boxes and tips from these. The changed_ flags record
 * which pictures the user touched, and save() sends only those before it writes the document, the
 * clock format and the unlock password. Choosing and saving are coroutines that can outlive the
 * page, so they test a QPointer after a wait before they touch a member.
 */
#include "settings/building/building_info_page.h"

#include "app/app_context.h"
#include "controls/kinetic_scroll.h"
#include "controls/labeled_widget.h"
#include "controls/std_switch.h"
#include "controls/wrap_layout.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_dialog.h"
#include "dialogs/zelvo_popup_menu.h"
#include "page/zelvo_page_controller.h"
#include "session/user_documents.h"
#include "session/zelvo_controller.h"
#include "settings/building/chosen_image.h"
#include "settings/building/image_select_box.h"
#include "settings/parts/plus_button.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/lib_extension.h"
#include "style/words.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

const QStringList BuildingInfoPage::unitCodes{QStringLiteral("sqm"), QStringLiteral("sqft"),
                                              QStringLiteral("m2"), QStringLiteral("ft2")};
// Indexed by ImageIndex, like imageOperations, images_, changed_ and boxes_. A new order here has
// to be made in the enum and the operation names as well, or a picture is loaded into or saved
// from the wrong box.
const std::array<UserDocument, BuildingInfoPage::ImageCount> BuildingInfoPage::pictures{
    UserDocuments::logo, UserDocuments::certificates[0], UserDocuments::certificates[1],
    UserDocuments::certificates[2], UserDocuments::certificates[3]};

namespace {

const QString documentOperation = QStringLiteral("document");
const std::array<QString, BuildingInfoPage::ImageCount> imageOperations{
    QStringLiteral("logo"), QStringLiteral("cert1"), QStringLiteral("cert2"),
    QStringLiteral("cert3"), QStringLiteral("cert4")};
const QString imagePrefix = QStringLiteral("data:image/png;base64,");
constexpr int halfSpacing = 16;
constexpr int scrollBarRoom = 12;

// A document value shown as text: texts as they are, numbers written out,
// anything else as "".
QString textOf(const Json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end()) {
        return {};
    }
    if (it->is_string()) {
        return JsonValue::fromStd(it->get<std::string>());
    }
    // Asked before is_number(), which is true for integers as well. A stored 1200 becomes "1200"
    // without passing through a double.
    if (it->is_number_integer()) {
        return QString::number(it->get<qint64>());
    }
    if (it->is_number()) {
        // Fifteen significant digits hide binary rounding: 0.30000000000000004 is shown as "0.3",
        // and 1250.5 stays "1250.5".
        return QString::number(it->get<double>(), 'g', 15);
    }
    return {};
}

// The controller is taken by value, so the coroutine frame keeps it alive while the request runs.
QCoro::Task<std::optional<Json>> loadImage(std::shared_ptr<ZelvoController> controller,
                                           UserDocument picture) {
    if (!controller) {
        co_return std::nullopt;
    }
    const std::optional<QString> image = co_await controller->api().loadImage(
        UserDocuments::storedName(controller->loginName(), picture));
    // A null Json means that the request ended without a picture, whereas nullopt means there was
    // no controller. fillImages() ticks off the first as taken and looks again for the second.
    co_return image ? Json(JsonValue::toStd(*image)) : Json();
}

QCoro::Task<std::optional<Json>> loadDocument(std::shared_ptr<ZelvoController> controller) {
    if (!controller) {
        co_return std::nullopt;
    }
    const std::optional<Json> document = co_await controller->api().readJsonFile(
        UserDocuments::storedName(controller->loginName(), UserDocuments::building));
    // A document that cannot be read counts as absent, not as a failed page.
    co_return document && document->is_object() ? *document : Json::object();
}

// Wraps a half of the page so that it scrolls vertically only. The resizable content follows the
// width of the area, and the area stays transparent to the page behind it.
QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // Has to follow setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    KineticScroll::enable(area);
    return area;
}

// The key serves twice: word() turns it into the shown text, and the label carries it unchanged as
// its object name.
QLabel* sectionTitle(const QString& key) {
    auto* label = new QLabel(word(key));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(key);
    label->setFont(ZelvoStyle::font(ZelvoStyle::title));
    label->setContentsMargins(0, 8, 0, 8);
    return label;
}

} // namespace

// The cells start with the defaults a building without any stored data shows: no name, no
// location, "1" and "sqm". clock24_ reads context_ in its initializer, which works because
// context_ is declared before it.
BuildingInfoPage::BuildingInfoPage(AppContext& context, QString unlockPassword,
                                   std::shared_ptr<ImageFileChooser> chooser, QWidget* parent)
    : ZelvoPage(parent), context_(context), chooser_(std::move(chooser)),
      name_(StateCell<QString>::of(QString())), location_(StateCell<QString>::of(QString())),
      floorSize_(StateCell<QString>::of(QStringLiteral("1"))),
      unit_(StateCell<QString>::of(QStringLiteral("sqm"))),
      unlock_(StateCell<QString>::of(std::move(unlockPassword))),
      clock24_(StateCell<bool>::of(context_.localSettings().timeFormat() == 24)) {
    // Each picture needs a cell of its own before the page is used, since fillImages(), the boxes
    // and image() go through these pointers unchecked.
    for (auto& image : images_) {
        image = StateCell<QByteArray>::of(QByteArray());
    }
    setFlags(FL_FUTURE | FL_NOSCROLL);
    setTitle(QStringLiteral("building_info"));
    setBackButton(nullptr);
    setActions({buttonHeader(QStringLiteral("save"),
                             [this] { QCoro::connect(save(), this, [](bool) {}); })});
    std::vector<std::pair<QString, Operation>> operations;
    for (int index = 0; index < ImageCount; ++index) {
        // Copied into the operation, which runs after this loop has ended. The controller is
        // looked up at that time too.
        const UserDocument picture = pictures.at(index);
        operations.emplace_back(imageOperations.at(index),
                                [this, picture] { return loadImage(context_.current(), picture); });
    }
    // Last: the document decides when the page is shown.
    operations.emplace_back(documentOperation, [this] { return loadDocument(context_.current()); });
    setFutureData(std::move(operations));
}

// May run again as more results arrive. The text fields are filled on the first run only, so that
// later runs do not overwrite what the user has typed, while pictures are looked for on each run.
// filled_ also tells save() that there is something to save.
void BuildingInfoPage::main() {
    if (!filled_) {
        filled_ = true;
        firstFill();
    }
    fillImages();
}

// Fills the text cells from the stored document and parks the tips in loadedTips_, because their
// widgets can only be placed once makeRightHalf() has made the column.
void BuildingInfoPage::firstFill() {
    Json document = getFutureData(documentOperation).value_or(Json::object());
    if (!document.is_object()) {
        document = Json::object();
    }
    const std::optional<SettingsDocument> info =
        SettingsDocument::fromCell(context_.cells(), QString(CellName::controllerInfo));
    // What the controller says of itself fills gaps only. With a stored name "Tower" and no
    // location, the name stays and the location comes from the controller information.
    if (info && !info->isEmpty()) {
        for (const char* key : {"name", "location", "size"}) {
            if (textOf(document, key).isEmpty()) {
                document[key] = JsonValue::toStd(textOf(info->json(), key));
            }
        }
    }
    // Neither source had anything, so the constructor's defaults stand and no loaded size is
    // remembered.
    if (document.empty()) {
        return;
    }
    // Cut to what the inputs take, so that what is saved is what is shown.
    name_->set(textOf(document, "name").left(nameLength));
    location_->set(textOf(document, "location").left(locationLength));
    // The floor area as it is stored, a number or a long text too: saved back
    // as it came unless it is edited.
    const auto size = document.find("size");
    // Kept with its JSON type, next to the text shown for it, so that sizeValue() can tell an
    // untouched area from an edited one. A missing size, or one that is neither text nor number,
    // leaves this null.
    loadedSize_ =
        size != document.end() && (size->is_string() || size->is_number()) ? *size : Json();
    loadedSizeText_ = SettingsDocument(document).sizeText();
    floorSize_->set(loadedSizeText_);
    const QString unit = textOf(document, "unit");
    unit_->set(unit.isEmpty() ? QStringLiteral("sqm") : unit);
    // Named because items() only refers to the object it walks; a temporary would be gone before
    // the loop body runs.
    const Json tips = SettingsDocument(document).object("tips");
    for (const auto& [key, entry] : tips.items()) {
        if (!entry.is_object()) {
            continue;
        }
        // Counts the tips accepted so far, so entries skipped for not being objects do not use up
        // the limit.
        if (loadedTips_.size() == ShownLimits::tips) {
            break;
        }
        EditableTip::Options options;
        options.icon = JsonValue::text(entry, "icon");
        options.title = JsonValue::text(entry, "title");
        options.message = JsonValue::text(entry, "message");
        loadedTips_.push_back(std::move(options));
    }
}

void BuildingInfoPage::fillImages() {
    // An image arrives once; one the user has touched stays as the user left it.
    for (int index = 0; index < ImageCount; ++index) {
        if (imageTaken_.at(index) || changed_.at(index) || !images_.at(index)->value().isEmpty()) {
            continue;
        }
        const std::optional<Json> loaded = getFutureData(imageOperations.at(index));
        // No result yet for this picture. It is not marked as taken, so the next run of main()
        // asks again.
        if (!loaded) {
            continue;
        }
        // Marked before the value is examined: an answer without a picture is final too and is not
        // looked at again.
        imageTaken_.at(index) = true;
        if (!loaded->is_string()) {
            continue;
        }
        const QString text = toImageString(JsonValue::fromStd(loaded->get<std::string>()));
        if (const auto bytes = QByteArray::fromBase64Encoding(text.trimmed().toLatin1())) {
            // Set directly and not through setImage(), which would mark the picture as changed and
            // make save() send back what was just loaded.
            images_.at(index)->set(*bytes);
        }
    }
}

// The path for changes made by the user. The flag makes save() send the picture, even an empty
// one, and keeps fillImages() from putting a late download over it.
void BuildingInfoPage::setImage(int index, QByteArray bytes) {
    changed_.at(index) = true;
    images_.at(index)->set(std::move(bytes));
}

// Null for an unknown key, and for every key until makeLeftHalf() has created the inputs.
ZelvoTextInput* BuildingInfoPage::input(const QString& key) const {
    return inputs_.value(key);
}

// Expects firstFill() to have run: the inputs take their first text from the cells, and the tips
// come from loadedTips_. Both halves have stretch 1 and so share the width equally.
QWidget* BuildingInfoPage::body() {
    auto* area = new QWidget;
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(halfSpacing, 0, halfSpacing / 2, 0);
    row->setSpacing(halfSpacing);
    left_ = makeLeftHalf();
    right_ = makeRightHalf();
    row->addWidget(left_, 1);
    row->addWidget(right_, 1);
    return area;
}

// Widths are shares of the whole page, not of this half. On a page 1280 wide an input gets 1280 *
// 0.35 = 448.
QWidget* BuildingInfoPage::makeLeftHalf() {
    const int pageWidth = pageSize().width();
    const int inputWidth = qRound(pageWidth * inputShare);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, scrollBarRoom, 0);
    column->setSpacing(6);

    // Ties an input to its cell and registers it under its key, which is also its hint and object
    // name. The first text is read from the cell before the pointer is moved into the input.
    const auto textInput = [this](const QString& key, std::shared_ptr<StateCell<QString>> cell,
                                  ZelvoTextInput::Options options) {
        options.hintText = key;
        options.init = cell->value();
        auto* input = new ZelvoTextInput(std::move(cell), options);
        input->setObjectName(key);
        inputs_.insert(key, input);
        return input;
    };
    ZelvoTextInput::Options nameOptions;
    nameOptions.counter = true;
    nameOptions.length = nameLength;
    nameOptions.width = inputWidth;
    column->addWidget(
        new LabeledWidget(QStringLiteral("building_name"),
                          textInput(QStringLiteral("building_name"), name_, nameOptions)));
    // A copy, so the counter and the width carry over and only the length differs.
    ZelvoTextInput::Options locationOptions = nameOptions;
    locationOptions.length = locationLength;
    column->addWidget(
        new LabeledWidget(QStringLiteral("input_location"),
                          textInput(QStringLiteral("input_location"), location_, locationOptions)));

    // The menu takes its entries as an object from code to label, and here the code is its own
    // label.
    Json units = Json::object();
    for (const QString& code : unitCodes) {
        units[JsonValue::toStd(code)] = Json{{"label", JsonValue::toStd(code)}};
    }
    unitMenu_ = new ZelvoPopupMenu(unit_, unit_->value(), units, unitMenuWidth);
    // The limit is normally 7 characters. A stored "12345678.5" has 10 and raises it to 10, so the
    // input can hold the text that sizeValue() compares with the loaded one.
    ZelvoTextInput::Options sizeOptions;
    sizeOptions.keyboardType = ZelvoTextInput::KeyboardType::Number;
    // A longer stored area shows whole.
    sizeOptions.length = std::max<int>(sizeLength, int(floorSize_->value().size()));
    auto* sizeInput = textInput(QStringLiteral("floor_size"), floorSize_, sizeOptions);
    auto* sizeControl = new QWidget;
    auto* sizeRow = new QHBoxLayout(sizeControl);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->setSpacing(4);
    sizeRow->addWidget(sizeInput, 1);
    sizeRow->addWidget(unitMenu_);
    sizeControl->setFixedWidth(inputWidth);
    column->addWidget(new LabeledWidget(QStringLiteral("floor_size"), sizeControl));

    ZelvoTextInput::Options passwordOptions;
    passwordOptions.password = true;
    passwordOptions.width = inputWidth;
    column->addWidget(
        new LabeledWidget(QStringLiteral("unlock_passwd"),
                          textInput(QStringLiteral("unlock_passwd"), unlock_, passwordOptions)));

    // The switch writes to the cell only. The setting itself changes in save(), so leaving the
    // page without saving keeps the old format.
    clockSwitch_ = new StdSwitch([this](bool on) { clock24_->set(on); }, clock24_->value());
    auto* switchRow = new LabeledWidget(QStringLiteral("24_hour_form"), clockSwitch_);
    switchRow->setFixedHeight(ZelvoTextInput::surfaceHeight);
    column->addWidget(switchRow);

    // Makes a callback for one box. The index is captured by value, so each box keeps its own
    // after the loop below has moved on.
    const auto chooser = [this](int index) {
        return [this, index] { QCoro::connect(chooseImage(index), this, [] {}); };
    };
    column->addWidget(TileParts::divider(Qt::Horizontal));
    column->addWidget(sectionTitle(QStringLiteral("logo")));
    // At most this wide; narrower when the half is.
    const QSize logoSize(qRound(pageWidth * boxShare), logoHeight);
    boxes_.at(Logo) =
        new ImageSelectBox(images_.at(Logo), QStringLiteral("sel_logo"), logoSize, chooser(Logo));
    column->addWidget(boxes_.at(Logo));

    column->addWidget(TileParts::divider(Qt::Horizontal));
    column->addWidget(sectionTitle(QStringLiteral("cert")));
    auto* certificates = new QWidget;
    auto* wrap = new WrapLayout(certificateGap, certificateGap, certificates);
    // Logo is 0 in the enum, so this runs over indices 1 to 4, and the same index picks the cell,
    // the box and the callback.
    for (int index = Cert1; index <= Cert4; ++index) {
        boxes_.at(index) = new ImageSelectBox(images_.at(index), QStringLiteral("sel_cert"),
                                              certificateSize, chooser(index));
        boxes_.at(index)->setFixedSize(certificateSize);
        wrap->addWidget(boxes_.at(index));
    }
    column->addWidget(certificates);
    column->addStretch(1);
    // Runs after both groups exist, since it goes through all five entries. A box gets the name of
    // the operation that loads its picture.
    for (int index = 0; index < ImageCount; ++index) {
        boxes_.at(index)->setObjectName(imageOperations.at(index));
    }
    return scrolling(content);
}

// The header with the "+" button stays outside the scroll area and so remains in view while the
// tips scroll.
QWidget* BuildingInfoPage::makeRightHalf() {
    auto* half = new QWidget;
    auto* column = new QVBoxLayout(half);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 0, 8, 0);
    headerRow->addWidget(sectionTitle(QStringLiteral("tips")), 1);
    auto* plus = new PlusButton([this] { addDefaultTip(); });
    plus->setObjectName(QStringLiteral("addTip"));
    headerRow->addWidget(plus);
    column->addWidget(header);

    auto* list = new QWidget;
    tipColumn_ = new QVBoxLayout(list);
    tipColumn_->setContentsMargins(0, 0, scrollBarRoom, 0);
    tipColumn_->setSpacing(4);
    // The stretch stays the last item and pushes the tips to the top. addTip() counts on it being
    // there.
    tipColumn_->addStretch(1);
    column->addWidget(scrolling(list), 1);
    for (EditableTip::Options& options : loadedTips_) {
        addTip(std::move(options));
    }
    // The options were moved from in the loop, so what remains is of no use; from here on tips_
    // holds the page's tips.
    loadedTips_.clear();
    return half;
}

// Adds a tip without checking the limit. That is done by the callers here: firstFill() stops
// loading at it, and addDefaultTip() refuses beyond it.
EditableTip* BuildingInfoPage::addTip(EditableTip::Options options) {
    options.width = qRound(pageSize().width() * boxShare);
    // The remove callback is needed to construct the tip, before its address is known. The shared
    // QPointer is captured empty and filled right after, and it turns null again when the tip is
    // destroyed.
    auto self = std::make_shared<QPointer<EditableTip>>();
    auto* tip = new EditableTip(std::move(options), [this, self] {
        if (*self) {
            removeTip(*self);
        }
    });
    *self = tip;
    // At most the width given; narrower when the half is.
    tip->setMinimumWidth(0);
    tips_.append(tip);
    if (tipColumn_) {
        // Inserts just before the stretch. With two tips the column counts 3 items, so the new one
        // goes in at index 2, below the others.
        tipColumn_->insertWidget(tipColumn_->count() - 1, tip, 0, Qt::AlignHCenter);
    }
    return tip;
}

EditableTip* BuildingInfoPage::addDefaultTip() {
    if (tips_.size() >= ShownLimits::tips) {
        return nullptr;
    }
    EditableTip::Options options;
    options.icon = ZelvoIcons::sceneIconMap().value(QStringLiteral("DefaultScene.png"));
    options.title = QString();
    options.message = QString();
    return addTip(std::move(options));
}

// The tip leaves tips_ at once, so document() no longer sees it, while the widget itself lives on
// until the event loop deletes it.
void BuildingInfoPage::removeTip(EditableTip* tip) {
    // Also stops a second request for the same tip that comes before its deletion.
    if (!tips_.removeOne(tip)) {
        return;
    }
    // The tap that asked for this is still running in the tip's button.
    tip->hide();
    tip->deleteLater();
}

// Empties the box first, then waits for a file, then decodes it on a pool thread. Each wait may
// outlast the page, hence the checks of self.
QCoro::Task<> BuildingInfoPage::chooseImage(int index) {
    const QPointer<BuildingInfoPage> self(this);
    // Both are read before the box is emptied, as the way back when the file cannot be used.
    const QByteArray previous = images_.at(index)->value();
    const bool previouslyChanged = changed_.at(index);
    // Cancelling leaves the box empty, so that saving removes the picture.
    setImage(index, QByteArray());
    // A local copy keeps the chooser alive during the wait even when the page, and its own pointer
    // with it, is gone.
    const std::shared_ptr<ImageFileChooser> chooser = chooser_;
    const std::optional<QString> path = co_await chooser->choose(this);
    if (!self || !path) {
        co_return;
    }
    // A large picture takes a while to decode and scale: not on the screen's
    // thread.
    showWaitingScreen();
    // The worker gets its own copy of the path and nothing of the page, which may be destroyed
    // while it decodes.
    const QString file = *path;
    // Named, not a temporary: GCC 12 destroys a lambda made inside a co_await
    // expression twice.
    const auto decode = [file] { return ChosenImage::fromFile(file); };
    QFuture<std::optional<QByteArray>> decoding = QtConcurrent::run(decode);
    const std::optional<QByteArray> bytes = co_await decoding;
    if (!self) {
        co_return;
    }
    closeWaitingScreen();
    if (bytes) {
        setImage(index, *bytes);
        co_return;
    }
    // A picture that cannot be taken leaves the one before it.
    images_.at(index)->set(previous);
    // Restoring the flag matters as much as the picture. Had it been unchanged before, leaving it
    // set would make save() send the old picture again.
    changed_.at(index) = previouslyChanged;
    co_await ZelvoDialog::error(this, QStringLiteral("invalid_input"));
}

Json BuildingInfoPage::document() const {
    Json tips = Json::object();
    for (const EditableTip* tip : tips_) {
        if (tip->title()->value().isEmpty() || tip->message()->value().isEmpty()) {
            break;
        }
        // Keys count up from "0". The size is read before the entry is added, so the first tip
        // gets "0" and the second "1".
        tips[std::to_string(tips.size())] = tip->getDetails();
    }
    return Json{{"name", JsonValue::toStd(name_->value())},
                {"location", JsonValue::toStd(location_->value())},
                {"size", sizeValue()},
                {"unit", JsonValue::toStd(unit_->value())},
                {"tips", std::move(tips)}};
}

// A stored number 1200 that nobody edited goes back as the number 1200. Edited to 1300, it is
// saved as the text "1300". Typing the old text again counts as unedited.
Json BuildingInfoPage::sizeValue() const {
    const QString size = floorSize_->value();
    return !loadedSize_.is_null() && size == loadedSizeText_ ? loadedSize_
                                                             : Json(JsonValue::toStd(size));
}

// Checks the input first, then sends the pictures one after another, then the document, and the
// password last. A failed picture ends the save before the document is written.
QCoro::Task<bool> BuildingInfoPage::save() {
    // A second tap on the save button while a save is under way does nothing.
    if (saving_) {
        co_return false;
    }
    // Before the page is filled there is nothing of the user's to save, and
    // the defaults must not replace the stored building.
    if (!filled_) {
        co_await ZelvoDialog::message(this, QStringLiteral("still_loading"));
        co_return false;
    }
    // Matches "0" and "000", but not "10" or "0.5". An empty area does not match either and
    // passes.
    static const QRegularExpression zero(QStringLiteral("^0+$"));
    if (zero.match(floorSize_->value()).hasMatch()) {
        co_await ZelvoDialog::error(this, word(QStringLiteral("floor_size")) +
                                              QStringLiteral(" - ") +
                                              word(QStringLiteral("numbers_only")));
        co_return false;
    }
    // An empty password would open the settings to anyone in the lobby.
    if (unlock_->value().isEmpty()) {
        co_await ZelvoDialog::error(this, word(QStringLiteral("unlock_passwd")) +
                                              QStringLiteral(" - ") +
                                              word(QStringLiteral("fields_empty")));
        co_return false;
    }
    const QPointer<BuildingInfoPage> self(this);
    // The context outlives the page: it is held across the waits.
    AppContext& access = context_;
    const std::shared_ptr<ZelvoController> controller = access.current();
    saving_ = true;
    showWaitingScreen();
    for (int index = 0; index < ImageCount; ++index) {
        if (!changed_.at(index)) {
            continue;
        }
        const QByteArray bytes = images_.at(index)->value();
        // Sent as a data URL. The three bytes "Man" become "data:image/png;base64,TWFu".
        const QString value =
            bytes.isEmpty() ? QString() : imagePrefix + QString::fromLatin1(bytes.toBase64());
        // Without a controller the await is skipped and the result is false, which leads to the
        // same failure message as a refused picture.
        const bool saved =
            controller && co_await controller->api().saveImage(
                              UserDocuments::storedName(access, pictures.at(index)), value);
        if (!self) {
            co_return false;
        }
        if (!saved) {
            // Released before the dialog is awaited, so the page can be saved again. Each way out
            // that leaves the page open has to do this.
            saving_ = false;
            closeWaitingScreen();
            co_await ZelvoDialog::error(this, QStringLiteral("set_fail"));
            co_return false;
        }
        // Stored now: a second attempt after a failure need not send it again.
        changed_.at(index) = false;
    }

    // Everything the page holds is read before the awaits: the page may go
    // while they run.
    const Json building = document();
    const QString password = unlock_->value();
    const int timeFormat = clock24_->value() ? 24 : 12;
    // The clock format is a setting of this PC: it holds whatever the
    // controller answers below.
    co_await access.localSettings().setTimeFormat(timeFormat);
    // Publish::No means that this call leaves the building cell as it is. The save goes on even
    // when the page has closed, as it uses only the context and local copies.
    const bool saved = co_await UserDocuments::save(access, UserDocuments::building, building,
                                                    UserDocuments::Publish::No);
    bool stored = false;
    // The password is changed only after the controller has accepted the document. If that failed,
    // the old one stays in force.
    if (saved) {
        stored = co_await access.localSettings().setUnlockPassword(password);
    }
    // The page closed during the waits: the result is still reported, but no member or dialog may
    // be used any more.
    if (!self) {
        co_return saved&& stored;
    }
    saving_ = false;
    closeWaitingScreen();
    if (!saved || !stored) {
        co_await ZelvoDialog::message(this, QStringLiteral("set_fail"));
        co_return false;
    }
    co_await ZelvoDialog::message(this, QStringLiteral("succeed"));
    // The message was another wait. The page may be gone by now or have another one above it, and
    // popping then would remove the wrong page.
    if (self && ZelvoPageController::instance().top() == self) {
        ZelvoPageController::popPage();
    }
    co_return true;
}

/*
 * Lays out samples of the widget kit as one tall page of fixed width, section under section, all
 * built in the constructor. The free functions at the top make the small pieces, such as labels,
 * captioned boxes and rows, and the layouts take ownership of them. Dialogs, the sheet, the
 * waiting screen and the stacked page are not opened during construction: their sections queue
 * functions in openers_, which openOverlays() runs later. The small screens they appear in are
 * ScreenFrame widgets, and the view itself paints the bezels around them.
 */
#include "gallery_view.h"

#include "chart_samples.h"

#include "controls/check_box.h"
#include "controls/labeled_widget.h"
#include "controls/list_item.h"
#include "controls/multi_selection.h"
#include "controls/scrollable_display.h"
#include "controls/selectable_list.h"
#include "controls/std_icon_button.h"
#include "controls/std_switch.h"
#include "controls/toggle_switch.h"
#include "controls/zelvo_button.h"
#include "controls/zelvo_free_form_input.h"
#include "controls/zelvo_icon_button.h"
#include "controls/zelvo_text_button.h"
#include "controls/zelvo_text_input.h"
#include "demo_page.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "dialogs/zelvo_dialog.h"
#include "dialogs/zelvo_popup_menu.h"
#include "page/zelvo_page_controller.h"
#include "screen_frame.h"
#include "style/frame.h"
#include "style/frame_circle.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QCoro/QCoroTimer>
#include <QDirIterator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The label is returned without a parent; the layout it is added to gives it one. The colour goes
// through fromRgba because constructing a QColor straight from a QRgb would drop the alpha.
QLabel* text(const QString& content, const ZelvoStyle::TextStyle& style = ZelvoStyle::message,
             QRgb colour = ZelvoColors::fontGray) {
    auto* label = new QLabel(content);
    label->setFont(ZelvoStyle::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

// A control with a caption under it.
QWidget* captioned(QWidget* control, const QString& caption) {
    // The box becomes the parent of the control. Left alignment keeps the control at its preferred
    // width instead of stretching it to that of a longer caption, and the stretch at the end holds
    // the caption close under the control when the box is given more height than it needs.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(control, 0, Qt::AlignLeft);
    column->addWidget(text(caption));
    column->addStretch(1);
    return box;
}

// The layout has no parent widget yet, so the widgets get theirs when the caller hands the row to
// addLayout. A row that is never added would leave them without an owner.
QHBoxLayout* row(QList<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(12);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget, 0, Qt::AlignTop);
    }
    layout->addStretch(1);
    return layout;
}

QString svg(const char* name) {
    return ZelvoIcons::path(QString::fromLatin1(name));
}

// The keys are the values a selection holds and the labels are what the user reads. The starting
// value in sampleList() has to be one of these keys.
Json choices() {
    return Json{{"24_hours", {{"label", "24 Hours"}}},
                {"7_days", {{"label", "7 Days"}}},
                {"30_days", {{"label", "30 Days"}}}};
}

// Builds a new list with its own state on each call, because a widget can sit in one place at a
// time: the lists section shows one and the bottom sheet gets another.
QWidget* sampleList() {
    return new SelectableList(StateCell<QString>::of(QStringLiteral("7_days")),
                              QStringLiteral("7_days"), choices());
}

// Shows one colour as a rounded square with its name and hexadecimal value to the right. The fixed
// size keeps the columns of the colour grid even, however long a name is.
class Swatch : public QWidget {
public:
    Swatch(QRgb colour, QString name) : colour_(colour), name_(std::move(name)) {
        setFixedSize(140, 58);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor::fromRgba(ZelvoColors::lightGray));
        painter.setBrush(QColor::fromRgba(colour_));
        // The half-pixel offset centres the one-pixel outline on whole pixels, so it stays sharp
        // under antialiasing. The square covers x = 0 to 37, which leaves a gap of 5 before the
        // text at 42.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 36, 36), 6, 6);
        painter.setPen(QColor::fromRgba(ZelvoColors::fontBlack));
        painter.setFont(ZelvoStyle::font(ZelvoStyle::message));
        painter.drawText(QRectF(42, 0, width() - 42, 20), Qt::AlignLeft | Qt::AlignVCenter, name_);
        painter.setPen(QColor::fromRgba(ZelvoColors::fontGray));
        painter.setFont(ZelvoStyle::font(ZelvoStyle::value));
        // Pads to eight digits so that the alpha pair is always printed: 0xff00a040 gives
        // FF00A040, and 0x00ffffff gives 00FFFFFF rather than FFFFFF. The two text boxes overlap
        // by 2 pixels, but the text is centred in each, around y = 10 and y = 28.
        painter.drawText(QRectF(42, 18, width() - 42, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1").arg(colour_, 8, 16, QLatin1Char('0')).toUpper());
    }

private:
    QRgb colour_;
    QString name_;
};

} // namespace

GalleryView::GalleryView(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    // A plain QWidget inside another paints no background of its own, so the white Window colour
    // shows through this switch.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFixedWidth(galleryWidth);
    column_->setContentsMargins(24, 16, 24, 24);
    column_->setSpacing(10);
    column_->addWidget(
        text(QStringLiteral("Widget kit"), ZelvoStyle::pageTitleL, ZelvoColors::fontBlack));
    // Each of these calls appends to the end of column_, so their order is the order on the page.
    // The stretch after the last one takes up spare height and keeps the sections packed at the
    // top.
    addColours();
    addTextStyles();
    addIcons();
    addButtons();
    addInputs();
    addSwitches();
    addLists();
    addDialogs();
    addPages();
    addCharts();
    addSlideshow();
    column_->addStretch(1);
}

// Adds the title and, unless it is empty, the note, then returns a blank area that is already part
// of the column. The caller installs a layout on that area and normally sets its margins to zero,
// so that the samples line up with the title.
QWidget* GalleryView::addSection(const QString& title, const QString& note) {
    column_->addSpacing(8);
    column_->addWidget(text(title, ZelvoStyle::title, ZelvoColors::fontBlack));
    if (!note.isEmpty()) {
        column_->addWidget(text(note));
    }
    auto* area = new QWidget;
    column_->addWidget(area);
    return area;
}

void GalleryView::addColours() {
    auto* grid = new QGridLayout(addSection(QStringLiteral("Colours")));
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<const char*, QRgb>> colours{
        {"background", ZelvoColors::background}, {"active", ZelvoColors::active},
        {"inactive", ZelvoColors::inactive},     {"alert", ZelvoColors::alert},
        {"inputArea", ZelvoColors::inputArea},   {"disable", ZelvoColors::disable},
        {"checkMark", ZelvoColors::checkMark},   {"ratingExcellent", ZelvoColors::ratingExcellent},
        {"ratingGood", ZelvoColors::ratingGood}, {"ratingModerate", ZelvoColors::ratingModerate},
        {"green", ZelvoColors::green},           {"fontBlack", ZelvoColors::fontBlack},
        {"fontGray", ZelvoColors::fontGray},     {"hint", ZelvoColors::hint},
        {"lightGray", ZelvoColors::lightGray},   {"white", ZelvoColors::white},
        {"piColor1", ZelvoColors::piColor1},     {"piColor2", ZelvoColors::piColor2},
        {"piColor3", ZelvoColors::piColor3},     {"piColor4", ZelvoColors::piColor4},
        {"piColor5", ZelvoColors::piColor5},     {"piColor6", ZelvoColors::piColor6}};
    int index = 0;
    for (const auto& [name, value] : colours) {
        // Fills rows of eight from the left. The entry at index 10, green, lands in row 1, column
        // 2, and the last of the 22, at index 21, in row 2, column 5.
        grid->addWidget(new Swatch(value, QString::fromLatin1(name)), index / 8, index % 8);
        ++index;
    }
}

void GalleryView::addTextStyles() {
    auto* layout = new QVBoxLayout(addSection(QStringLiteral("Text styles (Poppins)")));
    layout->setContentsMargins(0, 0, 0, 0);
    // The figures in these names are plain text and are not read from the styles, so a change to a
    // style has to be repeated here.
    const QList<QPair<const char*, ZelvoStyle::TextStyle>> styles{
        {"std 14/400", ZelvoStyle::std},
        {"message 12/400", ZelvoStyle::message},
        {"dlgMessage 13/400", ZelvoStyle::dlgMessage},
        {"tileTitle 14/500", ZelvoStyle::tileTitle},
        {"title 17/500", ZelvoStyle::title},
        {"largeValue 20/500", ZelvoStyle::largeValue},
        {"value 10/500", ZelvoStyle::value},
        {"pageTitle 24/600", ZelvoStyle::pageTitle},
        {"pageTitleL 28/600", ZelvoStyle::pageTitleL}};
    auto* grid = new QGridLayout;
    int index = 0;
    for (const auto& [name, style] : styles) {
        grid->addWidget(text(QString::fromLatin1(name) + QStringLiteral(" — Energy use 1,234 kWh"),
                             style, ZelvoColors::fontBlack),
                        index / 2, index % 2);
        ++index;
    }
    // This style has a light colour meant for a filled button and would be lost on the white page,
    // so its label paints an active background. After the nine styles above index is 9, which puts
    // it in row 4, column 1, beside pageTitleL.
    auto* label = new QLabel(QStringLiteral("buttonLabel 15/600 white"));
    label->setFont(ZelvoStyle::font(ZelvoStyle::buttonLabel));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ZelvoColors::active));
    palette.setColor(QPalette::WindowText, ZelvoStyle::colour(ZelvoStyle::buttonLabel));
    label->setPalette(palette);
    label->setContentsMargins(8, 2, 8, 2);
    grid->addWidget(label, index / 2, index % 2, Qt::AlignLeft);
    layout->addLayout(grid);
}

void GalleryView::addIcons() {
    auto* grid = new QGridLayout(
        addSection(QStringLiteral("Icons"),
                   QStringLiteral("88 icons at 28 px in fontBlack; the last row tinted")));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    QStringList names;
    // The names come from the application's resources, so an added icon appears without a change
    // here. The count in the section's note is fixed text and does not follow.
    QDirIterator it(QStringLiteral(":/") + ZelvoIcons::folder);
    while (it.hasNext()) {
        // Keeps the part after the last slash, the file name. The iterator promises no order,
        // hence the sort after the loop.
        names.append(it.next().section(QLatin1Char('/'), -1));
    }
    names.sort();
    constexpr int columns = 10;
    int index = 0;
    for (const QString& name : std::as_const(names)) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 2, 0, 2);
        column->setSpacing(1);
        auto* icon = new QLabel;
        // The pixmap is rendered once, for the device pixel ratio in force during construction, so
        // that it is sharp on a high-density screen.
        icon->setPixmap(ZelvoIcons::icon(ZelvoIcons::path(name),
                                         QColor::fromRgba(ZelvoColors::fontBlack), 28, {},
                                         devicePixelRatioF()));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        QString shortName = name;
        // Removes the four characters of the extension for the caption: electric.svg becomes
        // electric. The icon itself is still looked up by the full name.
        shortName.chop(4);
        auto* caption = text(shortName, ZelvoStyle::value);
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(caption);
        cell->setFixedWidth(110);
        grid->addWidget(cell, index / columns, index % columns);
        ++index;
    }
    const QList<QRgb> tints{ZelvoColors::active,    ZelvoColors::alert,
                            ZelvoColors::checkMark, ZelvoColors::ratingModerate,
                            ZelvoColors::piColor1,  ZelvoColors::inactive};
    const QStringList tinted{QStringLiteral("electric.svg"),
                             QStringLiteral("warning.svg"),
                             QStringLiteral("carbon_fp.svg"),
                             QStringLiteral("water_ef.svg"),
                             QStringLiteral("hemlar_air_purifier.svg"),
                             QStringLiteral("disconnected.svg")};
    // The two lists are read in parallel and the loop runs to the length of tints, so a new tint
    // needs a matching name in tinted.
    for (int i = 0; i < tints.size(); ++i) {
        auto* icon = new QLabel;
        icon->setPixmap(ZelvoIcons::icon(ZelvoIcons::path(tinted.at(i)),
                                         QColor::fromRgba(tints.at(i)), 36, {},
                                         devicePixelRatioF()));
        // The extra row keeps these icons clear of the sorted ones. With 88 icons the last of them
        // stands in row 8 and this gives row 9. With exactly 90 it gives row 10 and row 9 stays
        // empty.
        grid->addWidget(icon, index / columns + 1, i, Qt::AlignHCenter);
    }
}

void GalleryView::addButtons() {
    auto* layout = new QVBoxLayout(addSection(QStringLiteral("Buttons, rows and frames")));
    layout->setContentsMargins(0, 0, 0, 0);

    ZelvoButton::Options primary;
    primary.color = ZelvoColors::active;
    primary.labelStyle = ZelvoStyle::buttonLabel;
    primary.padding = QMargins(24, 8, 24, 8);
    ZelvoButton::Options plain;
    plain.padding = QMargins(24, 8, 24, 8);
    // A copy of plain, taken after its padding is set, so the two buttons differ in elevation
    // alone.
    ZelvoButton::Options flat = plain;
    flat.elevation = false;
    // An empty lambda still counts as an action and gives the button its normal look. The ok
    // button gets nullptr instead, to show the inactive look of a button without an action.
    layout->addLayout(row(
        {captioned(new ZelvoButton(
                       QStringLiteral("save"), [] {}, primary),
                   QStringLiteral("ZelvoButton, active")),
         captioned(new ZelvoButton(
                       QStringLiteral("cancel"), [] {}, plain),
                   QStringLiteral("ZelvoButton")),
         captioned(new ZelvoButton(QStringLiteral("ok"), nullptr, primary),
                   QStringLiteral("no action: inactive")),
         captioned(new ZelvoButton(
                       QStringLiteral("refresh"), [] {}, flat),
                   QStringLiteral("elevation off")),
         captioned(new ZelvoIconButton(
                       svg("delete.svg"), [] {}, QColor::fromRgba(ZelvoColors::alert)),
                   QStringLiteral("ZelvoIconButton")),
         captioned(new FrameCircle(new ZelvoIconButton(svg("cross.svg"), [] {})),
                   QStringLiteral("FrameCircle")),
         captioned(new StdIconButton(svg("qr_code.svg"), [] {}), QStringLiteral("StdIconButton")),
         captioned(new StdIconButton(svg("logout.svg"), [] {},
                                     {28, QColor::fromRgba(ZelvoColors::active), {}, {8, 8, 8, 8}}),
                   QStringLiteral("tinted"))}));

    ZelvoTextButton::Options menu;
    // leading is a widget, not a description of one, so these options can serve a single button: a
    // widget has one parent. The cast is needed because setPixmap belongs to QLabel and not to the
    // type of the field.
    menu.leading = new QLabel;
    static_cast<QLabel*>(menu.leading)
        ->setPixmap(ZelvoIcons::icon(svg("controller.svg"), QColor::fromRgba(ZelvoColors::active),
                                     24, {}, devicePixelRatioF()));
    menu.chevron = true;
    auto* menuButton = new ZelvoTextButton(
        QStringLiteral("connect_ctrl"), [] {}, menu);
    Frame::Options frameWidth;
    frameWidth.width = 340;
    auto* convex = new Frame({menuButton}, frameWidth);
    // Starts from the width of 340 used for the convex frame, so the two frames compare at the
    // same size.
    Frame::Options concaveOptions = frameWidth;
    concaveOptions.concave = true;
    concaveOptions.padding = QMargins(8, 8, 8, 8);
    ListItem::Options itemOptions;
    itemOptions.icon = svg("language.svg");
    itemOptions.value = QStringLiteral("sel_lang");
    itemOptions.iconValue = svg("chevron_right.svg");
    auto* concave = new Frame(
        {new ListItem(QStringLiteral("lang"), itemOptions),
         new LabeledWidget(QStringLiteral("24_hour_form"), new StdSwitch([](bool) {}, true)),
         new LabeledWidget(QStringLiteral("show_eui"), new CheckBox(true),
                           LabeledWidget::Options{svg("eui.svg"), {}, {}})},
        concaveOptions);
    layout->addLayout(
        row({captioned(convex, QStringLiteral("Frame (convex) with a ZelvoTextButton")),
             captioned(concave, QStringLiteral("Frame (concave): ListItem, LabeledWidget"))}));
}

void GalleryView::addInputs() {
    auto* layout = new QVBoxLayout(addSection(QStringLiteral("Text inputs")));
    layout->setContentsMargins(0, 0, 0, 0);
    ZelvoTextInput::Options hint;
    hint.hintText = QStringLiteral("usrname");
    hint.width = 260;
    ZelvoTextInput::Options counted;
    counted.counter = true;
    counted.width = 260;
    // These 28 characters bring the counter close to the limit of 30 named in the caption without
    // reaching it.
    counted.init = QStringLiteral("Lobby display, north tower A");
    ZelvoTextInput::Options password;
    password.password = true;
    password.width = 260;
    password.init = QStringLiteral("secret");
    // Whether a password is readable is a state of the widget and not an option. Both fields are
    // therefore built from the same options, and one call to toggleVisibility() turns this one
    // from hidden to shown.
    ZelvoTextInput::Options shown = password;
    auto* clear = new ZelvoTextInput(nullptr, shown);
    clear->toggleVisibility();
    ZelvoTextInput::Options number;
    number.keyboardType = ZelvoTextInput::KeyboardType::Number;
    number.width = 120;
    number.textAlign = Qt::AlignRight;
    number.init = QStringLiteral("1250");
    layout->addLayout(
        row({captioned(new ZelvoTextInput(nullptr, hint), QStringLiteral("hint")),
             captioned(new ZelvoTextInput(nullptr, counted), QStringLiteral("counter, 30 at most")),
             captioned(new ZelvoTextInput(nullptr, password), QStringLiteral("password, hidden")),
             captioned(clear, QStringLiteral("password, shown"))}));
    auto* freeForm = new ZelvoFreeFormInput(
        QStringLiteral("input_text"),
        QStringLiteral("Switch off the lights when you leave the meeting room."), nullptr);
    // The other inputs get their width through their options; here it is set on the widget. The
    // sample text has 54 characters, well within the 150 of the caption.
    freeForm->setFixedWidth(420);
    layout->addLayout(
        row({captioned(new ZelvoTextInput(nullptr, number), QStringLiteral("numbers only")),
             captioned(freeForm, QStringLiteral("ZelvoFreeFormInput, 150 at most"))}));
}

void GalleryView::addSwitches() {
    auto* layout = new QVBoxLayout(addSection(QStringLiteral("Switches and check box")));
    layout->setContentsMargins(0, 0, 0, 0);
    // One cell for each ToggleSwitch, since a shared cell could not show both positions at once.
    // StdSwitch and CheckBox take their starting position as a plain bool.
    auto unitTrue = StateCell<bool>::of(true);
    auto unitFalse = StateCell<bool>::of(false);
    layout->addLayout(
        row({captioned(new ToggleSwitch(unitTrue, nullptr, QStringLiteral("hidden"),
                                        QStringLiteral("show")),
                       QStringLiteral("ToggleSwitch, true")),
             captioned(new ToggleSwitch(unitFalse, nullptr, QStringLiteral("sqft"),
                                        QStringLiteral("sqm")),
                       QStringLiteral("ToggleSwitch, false")),
             captioned(new StdSwitch([](bool) {}, true), QStringLiteral("StdSwitch on")),
             captioned(new StdSwitch([](bool) {}, false), QStringLiteral("StdSwitch off")),
             captioned(new CheckBox(true), QStringLiteral("CheckBox on")),
             captioned(new CheckBox(false), QStringLiteral("CheckBox off"))}));
}

void GalleryView::addLists() {
    auto* layout = new QVBoxLayout(addSection(QStringLiteral("Lists and menus")));
    layout->setContentsMargins(0, 0, 0, 0);
    auto* single = sampleList();
    single->setFixedWidth(260);
    // The four entries cover the combinations of a row: selected with an icon, unselected with an
    // icon, selected without one, and neither. The icon paths are converted because the JSON holds
    // standard strings, not QString.
    const Json meters{{"m1",
                       {{"label", "energy_consump"},
                        {"selected", true},
                        {"icon", svg("meter.svg").toStdString()}}},
                      {"m2",
                       {{"label", "water_consumption"},
                        {"selected", false},
                        {"icon", svg("water_ef.svg").toStdString()}}},
                      {"m3", {{"label", "total_emissions"}, {"selected", true}}},
                      {"m4", {{"label", "recycle_amount"}, {"selected", false}}}};
    auto* multiple = new MultiSelection(StateCell<JsonSnapshot>::of(nullptr), meters);
    multiple->setFixedWidth(320);
    const Json periods{
        {"title", {{"label", "Period"}}},
        {"24_hours", {{"label", "24_hours"}}},
        {"7_days", {{"label", "7_days"}}},
        {"sep", Json::object()},
        {"12_months", {{"label", "12_months"}}},
        {"rotate", {{"label", "rotate"}, {"icon", svg("layout.svg").toStdString()}}}};
    auto* menu = new ZelvoPopupMenu(StateCell<QString>::of(QString()), QStringLiteral("7_days"),
                                    periods, 220);
    // none is not a key of periods, so this menu has no entry to show as chosen, unlike the one
    // above, whose 7_days is in the list.
    auto* empty =
        new ZelvoPopupMenu(StateCell<QString>::of(QString()), QStringLiteral("none"), periods, 220);
    auto* menuColumn = new QWidget;
    auto* menus = new QVBoxLayout(menuColumn);
    menus->setContentsMargins(0, 0, 0, 0);
    menus->addWidget(menu);
    menus->addWidget(empty);
    // Asks the first menu for the list it would pop up and places it in the page as an ordinary
    // widget, so the open state is visible without a click. The title and sep entries of periods
    // show up here.
    QWidget* openList = menu->createList();
    layout->addLayout(
        row({captioned(single, QStringLiteral("SelectableList")),
             captioned(multiple, QStringLiteral("MultiSelection")),
             captioned(menuColumn, QStringLiteral("ZelvoPopupMenu: chosen, none chosen")),
             captioned(openList, QStringLiteral("its open list: title, sep"))}));
}

void GalleryView::addDialogs() {
    auto* layout =
        new QVBoxLayout(addSection(QStringLiteral("Dialogs, sheets and the waiting screen"),
                                   QStringLiteral("each in a small screen of its own")));
    layout->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> screens;
    const QList<QPair<ZelvoDialog::Kind, const char*>> dialogs{
        {ZelvoDialog::Kind::Message, "succeed"},
        {ZelvoDialog::Kind::Error, "set_fail"},
        {ZelvoDialog::Kind::Confirm, "want_exit"}};
    for (const auto& [kind, key] : dialogs) {
        auto* screen = new ScreenFrame(QSize(340, 220));
        // Null parts make a page without header, body or footer, which is enough as a backdrop for
        // what opens over it.
        screen->setContent(new DemoPage(0, QStringLiteral("sys"), nullptr, nullptr, nullptr));
        const QString word = QString::fromLatin1(key);
        // Captured by value because the opener runs after this function has returned, when
        // references to its locals would dangle. The screen pointer stays good as long as the
        // view, which owns the screen through its layouts.
        openers_.append([screen, kind, word] { ZelvoDialog::open(screen, kind, word); });
        screens.append(screen);
    }
    layout->addLayout(row(screens));

    auto* sheetScreen = new ScreenFrame(QSize(420, 320));
    sheetScreen->setContent(new DemoPage(0, QStringLiteral("sys"), nullptr, nullptr, nullptr));
    openers_.append([sheetScreen] {
        // The list is created inside the opener, so it does not exist until the sheet opens, and a
        // repeated run builds another one.
        ZelvoBottomSheet::open(sheetScreen, QStringLiteral("select_category"), sampleList(), 0.53);
    });
    auto* waitingScreen = new ScreenFrame(QSize(300, 320));
    auto* waitingPage = new DemoPage(
        0, QStringLiteral("building_info"), nullptr,
        [] { return text(QStringLiteral("saving…"), ZelvoStyle::std); }, nullptr);
    waitingScreen->setContent(waitingPage);
    // The waiting screen is shown by the page and not by its frame, so this opener holds the page.
    // It is rebuilt first, and the waiting screen is then shown over the result.
    openers_.append([waitingPage] {
        waitingPage->rebuild();
        waitingPage->showWaitingScreen();
    });
    layout->addLayout(row({captioned(sheetScreen, QStringLiteral("ZelvoBottomSheet")),
                           captioned(waitingScreen, QStringLiteral("showWaitingScreen"))}));
}

void GalleryView::addPages() {
    auto* layout = new QVBoxLayout(addSection(QStringLiteral("Page layouts"),
                                              QStringLiteral("narrow (≤ 680) and wide screens")));
    layout->setContentsMargins(0, 0, 0, 0);
    // header, body and footer are functions and not widgets because several pages below use them:
    // each call creates fresh widgets for the page that asks.
    auto header = [] {
        return text(QStringLiteral("header"), ZelvoStyle::tileTitle, ZelvoColors::fontBlack);
    };
    auto body = [] {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        ListItem::Options options;
        options.icon = svg("building.svg");
        options.iconValue = svg("chevron_right.svg");
        column->addWidget(new Frame({new ListItem(QStringLiteral("building_info"), options)}));
        // Changes the icon alone; the chevron set above carries over to the second item.
        options.icon = svg("layout.svg");
        column->addWidget(new Frame({new ListItem(QStringLiteral("layout_pattern"), options)}));
        return list;
    };
    auto footer = [] {
        ZelvoButton::Options options;
        options.color = ZelvoColors::active;
        options.labelStyle = ZelvoStyle::buttonLabel;
        options.padding = QMargins(6, 6, 6, 6);
        options.margin = QMargins(64, 4, 64, 4);
        return static_cast<QWidget*>(new ZelvoButton(
            QStringLiteral("save"), [] {}, options));
    };

    auto* narrow = new ScreenFrame(QSize(360, 330));
    narrow->setContent(new DemoPage(0, QStringLiteral("building_info"), header, body, footer));
    auto* loading = new ScreenFrame(QSize(260, 330));
    auto* loadingPage =
        new DemoPage(PageBase::FL_FUTURE, QStringLiteral("eui_settings"), header, body, footer);
    // Sleeping for an hour keeps this page on its loading screen for as long as anyone is likely
    // to look at it. The lambda captures nothing on purpose: captures live in the lambda object,
    // which may be gone by the time the coroutine resumes.
    loadingPage->setFutureData({{QStringLiteral("slow"), []() -> QCoro::Task<std::optional<Json>> {
                                     co_await QCoro::sleepFor(std::chrono::hours(1));
                                     co_return std::nullopt;
                                 }}});
    auto* timeout = new ScreenFrame(QSize(360, 330));
    auto* timeoutPage =
        new DemoPage(PageBase::FL_FUTURE, QStringLiteral("eui_settings"), header, body, footer);
    // Returns no value straight away, which stands for a request that failed and brings up the
    // timeout screen. The co_return is what makes this lambda a coroutine.
    timeoutPage->setFutureData({{QStringLiteral("fails"), []() -> QCoro::Task<std::optional<Json>> {
                                     co_return std::nullopt;
                                 }}});
    // Both pages receive their future data before they enter their screens, so the request is in
    // place when the page is.
    timeout->setContent(timeoutPage);
    loading->setContent(loadingPage);
    layout->addLayout(
        row({captioned(narrow, QStringLiteral("default layout")),
             captioned(loading, QStringLiteral("loading screen")),
             captioned(timeout, QStringLiteral("timeout screen: header and footer stay"))}));

    // 1000 is above the 680 that the section's note gives as the limit for narrow screens, so this
    // host uses the wide layout. The side menu takes 400 of it, which leaves at most 600 for the
    // stacked page.
    auto* wide = new ScreenFrame(QSize(1000, 330));
    auto* host = new DemoPage(PageBase::FL_SIDEMENU, QStringLiteral("sys"), nullptr, body, nullptr);
    wide->setContent(host);
    // The second page is pushed when the overlays open; until then the host stands alone. header
    // and footer are copied into the opener because it outlives this function, while body is left
    // out, as the pushed page brings its own.
    openers_.append([host, header, footer] {
        host->pushPage(new DemoPage(
            0, QStringLiteral("ctrl"), header,
            [] {
                auto* input = new ZelvoTextInput(
                    nullptr, ZelvoTextInput::Options{false,
                                                     true,
                                                     QStringLiteral("controller_name"),
                                                     {},
                                                     nullptr,
                                                     ZelvoTextInput::KeyboardType::Text,
                                                     30,
                                                     {},
                                                     false,
                                                     Qt::AlignLeft,
                                                     300});
                return static_cast<QWidget*>(input);
            },
            footer));
    });
    layout->addWidget(captioned(
        wide, QStringLiteral("host page, wide: side menu (400) beside the stacked page")));
}

void GalleryView::addCharts() {
    auto* layout = new QVBoxLayout(addSection(
        QStringLiteral("Charts"),
        QStringLiteral("24 hours, 30 days with a gap, 12 months, water and carbon donuts")));
    // Called without arguments, so the charts use the fixed default time and their labels do not
    // change from day to day. The layout becomes the owner of the result.
    layout->addWidget(ChartSamples::create());
}

void GalleryView::addSlideshow() {
    auto* layout = new QVBoxLayout(
        addSection(QStringLiteral("Slideshow"),
                   QStringLiteral("ScrollableDisplay: three tips, every 3 s here (10 s on the "
                                  "dashboard), a 1 s slide; drags do nothing")));
    QList<QWidget*> tips;
    for (const QString& tip : {QStringLiteral("Switch off the lights when you leave the room."),
                               QStringLiteral("Close the windows while the heating runs."),
                               QStringLiteral("Report dripping taps to the facility team.")}) {
        QLabel* label = text(tip, ZelvoStyle::title, ZelvoColors::fontBlack);
        label->setAlignment(Qt::AlignCenter);
        // A label is transparent unless told to fill its background, so each tip paints its own
        // white and hides what lies behind it.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        label->setPalette(palette);
        tips.append(label);
    }
    // The 3 s and 1 s in the section's note are fixed text, so a new interval or default
    // transition has to be written there too.
    layout->addWidget(new ScrollableDisplay(tips, std::chrono::seconds(3),
                                            ScrollableDisplay::defaultTransition, 120));
}

void GalleryView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    // A widget cannot paint outside its own area, so the view draws the bezels around its screens.
    // The search goes through all levels of children, and mapTo turns a nested position into one
    // of the view: a screen at (6, 6) in a box whose corner is at (24, 500) gives (30, 506).
    // Positions are looked up at each paint, so the bezels follow the layout.
    for (ScreenFrame* screen : findChildren<ScreenFrame*>()) {
        ScreenFrame::paintBezel(painter, QRect(screen->mapTo(this, QPoint()), screen->size()));
    }
}

void GalleryView::openOverlays() {
    // Runs the openers in the order in which the sections added them. The list is not emptied, so
    // a second call would open everything again on top of the first.
    for (const auto& open : std::as_const(openers_)) {
        open();
    }
}

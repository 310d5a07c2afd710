/*
 * Turns a page's flags, hooks and watched cells into a tree of widgets. Setters and changed cells
 * ask the scheduler for a build; build() runs main unless an operation is loading, failed or timed
 * out, and shapeFor() reduces the outcome to a Shape. apply() compares that Shape with the one on
 * show and replaces the containers only when they differ. Header, body and footer live in their
 * own slots, so tearDown() must move them back to the page before the old containers are deleted.
 * The stacked page is only borrowed from the page stack.
 */
#include "page/zelvo_page.h"

#include "controls/std_icon_button.h"
#include "controls/zelvo_button.h"
#include "page/app_bar.h"
#include "page/build_scheduler.h"
#include "page/keyboard_inset.h"
#include "page/page_scaffold.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "state/console_log.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

// generation stands for the inputs that Shape does not hold, such as the side menu width or the
// divider: a setter that raises it makes the next shape unequal, which forces new containers.
bool ZelvoPage::Shape::operator==(const Shape& other) const {
    return screen == other.screen && layout == other.layout && appBarOnTop == other.appBarOnTop &&
           stacked == other.stacked && generation == other.generation;
}

ZelvoPage::ZelvoPage(QWidget* parent)
    : PageBase(parent), appBar_(new AppBar(this)),
      pageBackground_(DecoratedBox::colour(QColor::fromRgba(ZelvoColors::background))),
      sideMenuBackground_(DecoratedBox::colour(QColor::fromRgba(ZelvoColors::background))),
      refreshCell_(StateCell<qint64>::of(0)),
      scheduler_(new BuildScheduler(this, [this] { build(); })), root_(new QVBoxLayout(this)) {
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    // The bar stays a hidden child of the page until a layout places it; showsAppBar() relies on
    // that parent to tell an unused bar.
    appBar_->hide();
    setBackButton(new StdIconButton(ZelvoIcons::path(QStringLiteral("arrow_left.svg")),
                                    [this] { goBack(); }));
    connect(&KeyboardInset::instance(), &KeyboardInset::changed, this,
            &ZelvoPage::updateKeyboardInset);
}

ZelvoPage::~ZelvoPage() {
    // The stacked page belongs to the page stack, not to this host.
    if (shape_.stacked && isAncestorOf(shape_.stacked)) {
        // Must happen here, because the QWidget destructor deletes whatever is still a child. The
        // isAncestorOf test leaves the page alone when another host has taken it.
        shape_.stacked->hide();
        shape_.stacked->setParent(nullptr);
    }
}

void ZelvoPage::setTitle(std::optional<QString> key) {
    title_ = std::move(key);
    refreshAppBar();
}

void ZelvoPage::setBackButton(QWidget* button) {
    backButton_ = button;
    appBar_->setLeading(button);
}

void ZelvoPage::setActions(const QList<QWidget*>& actions) {
    appBar_->setActions(actions);
}

void ZelvoPage::setAppBarColour(const QColor& colour) {
    appBar_->setColour(colour);
}

// The page background is drawn in paintEvent, so a repaint is enough. The side menu background is
// handed to a container when that is made and therefore needs a new generation.
void ZelvoPage::setPageBackground(Decoration decoration) {
    pageBackground_ = std::move(decoration);
    update();
}

void ZelvoPage::setSideMenuBackground(Decoration decoration) {
    sideMenuBackground_ = std::move(decoration);
    ++generation_;
    markNeedsBuild();
}

void ZelvoPage::setSideMenuWidth(int width) {
    // Hosts set it in main, on every build: the same width must not build again.
    if (width == sideMenuWidth_) {
        return;
    }
    sideMenuWidth_ = width;
    ++generation_;
    markNeedsBuild();
}

void ZelvoPage::setNoDivider(bool noDivider) {
    noDivider_ = noDivider;
    ++generation_;
    markNeedsBuild();
}

void ZelvoPage::setResizeForKeyboard(bool resize) {
    resizeForKeyboard_ = resize;
    updateKeyboardInset();
}

// Hosts call this whenever they make their containers, so an unchanged value returns early. A
// change needs new containers because makeFullScreen() takes its margin from embedded_.
void ZelvoPage::setEmbedded(bool embedded) {
    if (embedded_ == embedded) {
        return;
    }
    embedded_ = embedded;
    ++generation_;
    updateKeyboardInset();
    update();
    markNeedsBuild();
}

void ZelvoPage::setFutureData(std::vector<std::pair<QString, Operation>> operations) {
    // Operations are appended, so a second call keeps the earlier ones, and the last entry of the
    // newest call becomes the one that decides the screen.
    for (auto& [name, operation] : operations) {
        operations_.emplace_back(name, new OperationCell(std::move(operation), this));
    }
}

// Answers from the results gathered by the latest build that looked at the operations. An
// operation that had not finished by then, or had failed, gives nullopt.
std::optional<Json> ZelvoPage::getFutureData(const QString& name) const {
    const auto found = results_.constFind(name);
    if (found == results_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::shared_ptr<StateCell<OperationState>> ZelvoPage::operationCell(const QString& name) const {
    for (const auto& [key, operation] : operations_) {
        if (key == name) {
            return operation->cell();
        }
    }
    return nullptr;
}

void ZelvoPage::refreshPage() {
    requireRef(QStringLiteral("REFRESHPAGE"));
    refreshCell_->set(now());
}

// On a wide screen a page that is not standalone gets what the side menu leaves: 1200 wide with a
// 400 menu gives 800.
QSize ZelvoPage::pageSize() const {
    QSize size = screenSize();
    if (isWide() && !isStandalone()) {
        size.setWidth(size.width() - sideMenuWidth_);
    }
    return size;
}

QWidget* ZelvoPage::buttonHeader(const QString& key, std::function<void()> action) {
    auto* button = new QToolButton;
    button->setText(word(key));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Without focus the button does not take the keyboard away from a field being edited when it
    // is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(ZelvoStyle::font(ZelvoStyle::std));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(ZelvoColors::active));
    button->setPalette(palette);
    connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
        // Calling an empty std::function would throw, so a button without an action simply does
        // nothing.
        if (action) {
            action();
        }
    });
    return button;
}

ZelvoButton* ZelvoPage::buttonFooter(const QString& key, std::function<void()> action,
                                     std::optional<QRgb> colour) {
    ZelvoButton::Options options;
    options.color = colour.value_or(ZelvoColors::active);
    options.padding = QMargins(6, 6, 6, 6);
    options.margin = QMargins(64, 4, 64, 0);
    options.labelStyle = ZelvoStyle::buttonLabel;
    return new ZelvoButton(key, std::move(action), options);
}

void ZelvoPage::rebuild() {
    scheduler_->buildNow();
}

void ZelvoPage::markNeedsBuild() {
    scheduler_->markNeedsBuild();
}

bool ZelvoPage::needsBuild() const {
    return scheduler_->needsBuild();
}

bool ZelvoPage::showsAppBar() const {
    return content_ && appBar_->parentWidget() != this && appBar_->isVisibleTo(this);
}

// The page stack is emptied for hosts too; only a standalone page goes on to close itself, as a
// route of its navigator or as a window.
void ZelvoPage::goBack() {
    ZelvoPageController::clearPages();
    if (!isStandalone()) {
        return;
    }
    if (ZelvoNavigator* navigator = ZelvoNavigator::of(this);
        navigator && navigator->contains(this)) {
        navigator->remove(this);
    } else if (isWindow()) {
        close();
    }
}

// The slots are emptied at once so that the next build calls the hooks again, while deleteLater
// lets a part finish its own signal handler if the reset came from there. The raised generation
// keeps apply() from reusing the old containers.
void ZelvoPage::resetParts() {
    for (QPointer<QWidget>* slot : {&header_, &body_, &footer_}) {
        if (*slot) {
            (*slot)->hide();
            (*slot)->deleteLater();
        }
        *slot = nullptr;
    }
    ++generation_;
    markNeedsBuild();
}

void ZelvoPage::build() {
    ++buildCount_;
    beginBuild([this] { markNeedsBuild(); });
    trackScreen();
    // The conflict is settled before main or any part hook runs, so a page with both flags shows
    // only the message.
    if (hasFlag(FL_BOTTOMSHEET) && hasFlag(FL_DIALOG)) {
        showError(QString(flagConflictMessage));
        return;
    }
    buildError_.clear();
    watch(refreshCell_);
    watchConnectionStatus();
    ZelvoPage* stacked = nullptr;
    if (hasFlag(FL_SIDEMENU)) {
        stacked = watch(ZelvoPageController::pageCell());
        // A host that is itself the top of the stack must not be placed inside itself.
        if (stacked == this) {
            stacked = nullptr;
        }
    }
    refreshAppBar();

    Screen screen = Screen::Content;
    if (hasFlag(FL_FUTURE) && !operations_.empty()) {
        results_.clear();
        // Earlier operations only supply results; they never hold the page back. With a, b and c,
        // when c is done and a is still loading, the content shows and getFutureData("a") is
        // nullopt. Watching a lets its completion build again.
        for (std::size_t index = 0; index + 1 < operations_.size(); ++index) {
            const OperationState& state = watch(operations_[index].second->cell());
            if (state.status == OperationState::Status::Done) {
                results_.insert(operations_[index].first, state.value);
            }
        }
        const OperationState last = watch(operations_.back().second->cell());
        // While the last operation loads, or once it has failed or time has run out, main is not
        // run. On success its result is stored first, so main can already read it.
        if (last.status == OperationState::Status::Loading) {
            screen = Screen::Loading;
        } else if (last.status == OperationState::Status::Failed || timedOut()) {
            screen = Screen::Timeout;
        } else {
            results_.insert(operations_.back().first, last.value);
            main();
        }
    } else {
        main();
    }
    apply(shapeFor(screen, stacked));
}

// Sheet and dialog layouts apply to content only: their loading and timeout screens use the
// full-screen layouts. A wide host has no bar on top because makeFullScreen() puts it in the menu
// column, and a stacked page on a narrow host replaces the host's bar as well.
ZelvoPage::Shape ZelvoPage::shapeFor(Screen screen, ZelvoPage* stacked) const {
    Shape shape;
    shape.screen = screen;
    shape.stacked = stacked;
    shape.generation = generation_;
    const bool host = hasFlag(FL_SIDEMENU);
    if (screen == Screen::Content && hasFlag(FL_BOTTOMSHEET)) {
        shape.layout = Layout::BottomSheet;
        return shape;
    }
    if (screen == Screen::Content && hasFlag(FL_DIALOG)) {
        shape.layout = Layout::Dialog;
        return shape;
    }
    shape.appBarOnTop = !hasFlag(FL_NOAPPBAR) && !(host && isWide()) && !stacked;
    if (screen == Screen::Loading) {
        shape.layout = Layout::None;
    } else if (host && isWide()) {
        shape.layout = Layout::SideMenu;
    } else if (stacked) {
        shape.layout = Layout::Stacked;
    } else {
        shape.layout = Layout::Default;
    }
    return shape;
}

void ZelvoPage::apply(const Shape& shape) {
    // Another host may have taken the stacked page away while this one was hidden.
    const bool stackedHere = !shape.stacked || (content_ && content_->isAncestorOf(shape.stacked));
    // An equal shape keeps the containers, and with them focus and typed text; main has already
    // run, so a repaint is all that remains.
    if (content_ && shape == shape_ && stackedHere) {
        update();
        return;
    }
    // Must come before shape_ is assigned, since tearDown() reads the old shape to find the
    // stacked page it has to rescue.
    tearDown();
    shape_ = shape;
    switch (shape.layout) {
    case Layout::BottomSheet:
        content_ = makeColumn(part(body_, &ZelvoPage::body), QMargins(16, 16, 16, 16), nullptr);
        break;
    case Layout::Dialog:
        content_ = makeColumn(part(body_, &ZelvoPage::body), QMargins(8, 0, 8, 0), nullptr);
        // Maximum keeps a dialog from growing taller than its content asks for.
        content_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        break;
    default:
        content_ = makeFullScreen();
        break;
    }
    root_->addWidget(content_);
    content_->show();
    updateKeyboardInset();
    update();
}

void ZelvoPage::tearDown() {
    // The parts outlive the containers: they come back to the page first.
    QList<QWidget*> kept{appBar_, header_, body_, footer_, timeoutBody_};
    if (shape_.stacked) {
        kept.append(shape_.stacked);
    }
    // Whatever is still inside content_ would be deleted with it. Slots that are empty, or already
    // back on the page, are passed over.
    for (QWidget* widget : std::as_const(kept)) {
        if (widget && widget->parentWidget() != this) {
            widget->hide();
            widget->setParent(this);
        }
    }
    if (content_) {
        content_->hide();
        root_->removeWidget(content_);
        content_->deleteLater();
        content_ = nullptr;
    }
}

// The hook runs only while the slot is empty. A hook that returns null is therefore asked again
// each time containers are made, and so is one whose widget has been deleted.
QWidget* ZelvoPage::part(QPointer<QWidget>& slot, QWidget* (ZelvoPage::*hook)()) {
    if (!slot) {
        slot = (this->*hook)();
    }
    return slot;
}

QWidget* ZelvoPage::makeFullScreen() {
    QWidget* topBar = shape_.appBarOnTop ? appBar_ : nullptr;
    const int margin = embedded_ ? 0 : PageScaffold::contentMargin;
    // Returns before part() is reached, so the hooks are not called while the page is still
    // loading.
    if (shape_.screen == Screen::Loading) {
        return PageScaffold::screen(topBar, margin, PageScaffold::loading());
    }
    if (shape_.layout == Layout::Stacked) {
        // On a narrow host the stacked page fills the area alone, so it paints its own background
        // and makes room for the keyboard itself.
        shape_.stacked->setEmbedded(false);
        return PageScaffold::screen(topBar, margin, shape_.stacked);
    }
    QWidget* bodyWidget =
        shape_.screen == Screen::Timeout ? makeTimeoutBody() : part(body_, &ZelvoPage::body);
    if (shape_.layout == Layout::Default) {
        return PageScaffold::screen(topBar, margin, makeColumn(bodyWidget, QMargins(), nullptr));
    }
    if (shape_.stacked) {
        // Beside the menu the host paints the background and handles the keyboard, so the stacked
        // page must do neither.
        shape_.stacked->setEmbedded(true);
    }
    QWidget* menu = makeColumn(bodyWidget, QMargins(), hasFlag(FL_NOAPPBAR) ? nullptr : appBar_);
    return PageScaffold::screen(topBar, margin,
                                PageScaffold::sideMenu(menu, sideMenuWidth_, sideMenuBackground_,
                                                       !noDivider_, shape_.stacked));
}

QWidget* ZelvoPage::makeColumn(QWidget* bodyWidget, const QMargins& bodyPadding, QWidget* bar) {
    QWidget* top = part(header_, &ZelvoPage::header);
    QWidget* bottom = part(footer_, &ZelvoPage::footer);
    QWidget* wrapped =
        PageScaffold::body(bodyWidget, bodyPadding, !hasFlag(FL_NOSCROLL), &scrollPosition_);
    return PageScaffold::column(bar, top, wrapped, bottom);
}

QWidget* ZelvoPage::makeTimeoutBody() {
    if (!timeoutBody_) {
        if (hasFlag(FL_NOTIMEOUTMSG)) {
            timeoutBody_ = new QWidget;
        } else {
            timeoutBody_ =
                PageScaffold::text(word(QStringLiteral("connection_timeout")),
                                   ZelvoStyle::std.withSize(24), ZelvoStyle::themeTextColour);
        }
    }
    return timeoutBody_;
}

void ZelvoPage::showError(const QString& message) {
    // Repeated builds with the same message log it once; a build without the flag conflict clears
    // buildError_, after which it would be logged again.
    if (buildError_ != message) {
        ConsoleLog::line(QStringLiteral("ERR: ") + message);
    }
    buildError_ = message;
    tearDown();
    // shapeFor() is never given Screen::Error, so the next valid build cannot match this shape and
    // replaces the message.
    shape_ = Shape{Screen::Error, Layout::None, false, nullptr, generation_};
    content_ = PageScaffold::text(message, ZelvoStyle::std, ZelvoColors::Std::red);
    root_->addWidget(content_);
    content_->show();
}

// Runs on every build because a page moved to another parent may have a different screen, and the
// resize filter has to follow it.
void ZelvoPage::trackScreen() {
    QWidget* screen = ScreenArea::of(this);
    if (screen == screen_) {
        return;
    }
    if (screen_ && screen_ != this) {
        screen_->removeEventFilter(this);
    }
    screen_ = screen;
    if (screen_) {
        screen_->installEventFilter(this);
    }
}

// The stacked page may have moved to another host while this one was hidden; the build lets
// apply() notice that and fetch it back.
void ZelvoPage::showEvent(QShowEvent* event) {
    PageBase::showEvent(event);
    if (shape_.stacked && !(content_ && content_->isAncestorOf(shape_.stacked))) {
        markNeedsBuild();
    }
}

bool ZelvoPage::eventFilter(QObject* watched, QEvent* event) {
    // Only a size that differs from screenSize() asks for a build. The event itself goes on to the
    // base class.
    if (watched == screen_ && event->type() == QEvent::Resize && screen_->size() != screenSize()) {
        markNeedsBuild();
    }
    return PageBase::eventFilter(watched, event);
}

// Embedded pages, sheets and dialogs leave the keyboard to what surrounds them. For other pages a
// keyboard 300 high becomes a bottom margin of 300, unless resizing is switched off.
void ZelvoPage::updateKeyboardInset() {
    const bool own =
        resizeForKeyboard_ && !embedded_ && !hasFlag(FL_BOTTOMSHEET) && !hasFlag(FL_DIALOG);
    root_->setContentsMargins(0, 0, 0, own ? KeyboardInset::instance().height() : 0);
}

void ZelvoPage::refreshAppBar() {
    appBar_->setTitle(title_ ? word(*title_) : QString());
}

void ZelvoPage::paintEvent(QPaintEvent*) {
    if (embedded_ || hasFlag(FL_BOTTOMSHEET) || hasFlag(FL_DIALOG) || !pageBackground_) {
        return;
    }
    QPainter painter(this);
    pageBackground_(painter, QRectF(rect()));
}

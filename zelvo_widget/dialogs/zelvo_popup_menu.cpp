/*
 * Shows the selected entry in a closed frame and, on a click, opens the whole list in a
 * transparent ModalOverlay below that frame. A clicked entry closes the overlay with its key;
 * open() waits for that key and gives it to choose(), which stores it, refreshes the widget and
 * writes it to the shared result cell. Both views read items_, in which two reserved keys stand
 * for a line and a heading instead of choices.
 */
#include "dialogs/zelvo_popup_menu.h"

#include "controls/list_item.h"
#include "dialogs/modal_overlay.h"
#include "style/frame.h"
#include "style/icon_view.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const std::string separatorKey = "sep";
const std::string titleKey = "title";

QString textOf(const Json& item, std::string_view member) {
    // An item that is not an object, or one where the member is not found, gives an empty string,
    // so such an entry appears blank.
    return item.is_object() ? JsonValue::text(item, member).value_or(QString()) : QString();
}

// A choosable entry of the open list.
class MenuEntry : public QAbstractButton {
public:
    MenuEntry(const QString& key, const Json& item, bool current) {
        setObjectName(key);
        setCheckable(true);
        // The checked state marks the current choice for paintEvent(), where it takes precedence
        // over the hover tint.
        setChecked(current);
        setFixedHeight(ZelvoPopupMenu::entryHeight);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the entry when the mouse enters or leaves, which the underMouse() tint
        // depends on.
        setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        ListItem::Options options;
        options.icon = textOf(item, "icon");
        options.padding = QMargins(10, 5, 10, 5);
        row->addWidget(new ListItem(textOf(item, "label"), options));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isChecked()) {
            painter.fillRect(rect(), ZelvoColors::withOpacity(ZelvoColors::active, 0.12));
        } else if (underMouse()) {
            painter.fillRect(rect(), ZelvoColors::withOpacity(ZelvoColors::active, 0.05));
        }
    }
};

class ListPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
        painter.setPen(QColor::fromRgba(ZelvoColors::lightGray));
        // Moving the outline in by half a pixel keeps the one-pixel line within the widget: at a
        // width of 100 it runs from 0.5 to 99.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

// Items that are not an object are replaced by an empty one, so the lookup in build() and the loop
// in createList() simply find no entries.
ZelvoPopupMenu::ZelvoPopupMenu(std::shared_ptr<StateCell<QString>> result, QString selectedKey,
                               Json items, int width, QWidget* parent)
    : ZelvoWidget(parent), result_(std::move(result)), selected_(std::move(selectedKey)),
      items_(items.is_object() ? std::move(items) : Json::object()), width_(width) {
    Frame::Options options;
    options.width = width_;
    auto* frame = new Frame({}, options);
    // Applies to the children of the frame as well, so presses and releases on the closed view
    // reach this widget's own handlers.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needed before build(), which adds the closed view to this layout; open() also finds its way
    // back to the frame through it.
    frameLayout_ = qobject_cast<QVBoxLayout*>(frame->layout());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);
    setCursor(Qt::PointingHandCursor);
    build();
}

QString ZelvoPopupMenu::shownLabel() const {
    auto* label = closed_ ? closed_->findChild<ListItem*>() : nullptr;
    return label ? label->labelText() : QString();
}

void ZelvoPopupMenu::build() {
    // Only a new choice changes what the closed menu shows.
    if (closed_ && shownKey_ == selected_) {
        return;
    }
    shownKey_ = selected_;
    if (closed_) {
        // Hidden at once, because deleteLater() leaves the old view in the frame until the event
        // loop runs and it would show beside the new one.
        closed_->hide();
        closed_->deleteLater();
    }
    auto* closed = new QWidget;
    auto* row = new QHBoxLayout(closed);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(0);
    const std::string key = JsonValue::toStd(selected_);
    // A reserved key is no choice even though items_ may hold it, so it gets the same empty item
    // as a missing key. The test also limits the items_[key] lookups below to keys that exist.
    const bool known = key != separatorKey && key != titleKey && items_.contains(key);
    ListItem::Options options;
    options.padding = QMargins(10, 5, 10, 5);
    if (known) {
        options.icon = textOf(items_[key], "icon");
        row->addWidget(new ListItem(textOf(items_[key], "label"), options), 1);
    } else {
        options.textColor = QColor::fromRgba(ZelvoColors::hint);
        row->addWidget(new ListItem(QString(), options), 1);
    }
    row->addWidget(new IconView(ZelvoIcons::path(QStringLiteral("chevron_down.svg")), {}, 20));
    closed_ = closed;
    frameLayout_->addWidget(closed);
}

QWidget* ZelvoPopupMenu::createList() {
    auto* panel = new ListPanel;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        const QString key = JsonValue::fromStd(it.key());
        if (it.key() == separatorKey) {
            auto* line = new QFrame;
            line->setObjectName(key);
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            QPalette palette = line->palette();
            palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::lightGray));
            line->setPalette(palette);
            column->addWidget(line);
        } else if (it.key() == titleKey) {
            auto* heading = new QLabel(textOf(it.value(), "label"));
            heading->setTextFormat(Qt::PlainText);
            heading->setObjectName(key);
            heading->setContentsMargins(5, 2, 5, 2);
            const ZelvoStyle::TextStyle style =
                ZelvoStyle::buttonLabel.withColour(ZelvoColors::fontBlack);
            heading->setFont(ZelvoStyle::font(style));
            QPalette palette = heading->palette();
            palette.setColor(QPalette::WindowText, ZelvoStyle::colour(style));
            heading->setPalette(palette);
            column->addWidget(heading);
        } else {
            auto* entry = new MenuEntry(key, it.value(), key == selected_);
            // The key travels as the overlay's result rather than straight to choose(), so the
            // list is already closed when the choice takes effect.
            connect(entry, &QAbstractButton::clicked, panel,
                    [panel, key] { ModalOverlay::closeFrom(panel, key); });
            column->addWidget(entry);
        }
    }
    // The same width as the anchor gets in open(), so placing the panel does not change it.
    panel->setFixedWidth(width_);
    return panel;
}

QCoro::Task<> ZelvoPopupMenu::open() {
    // One list at a time: a call while list_ is still set ends here.
    if (list_) {
        co_return;
    }
    // The menu can be deleted while the list is open; this guarded pointer is checked after the
    // wait, before any member is used.
    QPointer<ZelvoPopupMenu> self(this);
    ModalOverlay::Options options;
    options.dim = Qt::transparent;
    options.placement = ModalOverlay::Placement::Anchored;
    QWidget* panel = createList();
    auto* frame = static_cast<Frame*>(frameLayout_->parentWidget());
    const QRectF panelArea = frame->panelRect();
    ModalOverlay* overlay = ModalOverlay::open(this, panel, options);
    if (!overlay) {
        co_return;
    }
    // The anchor is measured in the overlay's parent, which is known only once the overlay exists.
    // The list therefore opens with an empty anchor and is moved into place before the first wait.
    const QPoint below = frame->mapTo(overlay->parentWidget(),
                                      QPoint(qRound(panelArea.left()), qRound(panelArea.bottom())));
    options.anchor = QRect(below, QSize(width_, panel->sizeHint().height()));
    overlay->setAnchor(options.anchor);
    list_ = overlay;
    const QVariant chosen = co_await ModalOverlay::result(overlay);
    if (!self) {
        co_return;
    }
    // A click outside gives an invalid value and leaves the selection and the cell alone. Clicking
    // the current entry still goes through choose() and sets the cell again.
    if (chosen.isValid()) {
        choose(chosen.toString());
    }
}

void ZelvoPopupMenu::choose(const QString& key) {
    // Stored first, so that whatever reacts to the refresh or to the cell already finds the new
    // key here.
    selected_ = key;
    refresh();
    result_->set(key);
}

void ZelvoPopupMenu::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes Qt send the matching release here too, even if the pointer has
    // left the widget by then.
    event->accept();
}

void ZelvoPopupMenu::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the widget cancels the click. The task from open() is not awaited: it
    // runs to its wait for the overlay and resumes by itself when the list closes.
    if (rect().contains(event->position().toPoint())) {
        open();
    }
}

/*
 * Draws one tile of the layout editor and opens the category sheet when it is tapped. The tile
 * keeps no choice of its own: it watches its category and period cells in the shared edit state,
 * and a change in either runs recompute(), which reads both again and updates the child widgets.
 * The frame and the key and size badges are painted directly, while the EUI badge is a child
 * widget placed by hand in the corner. Taps on the tile and on its period button both end in
 * openSheet().
 */
#include "settings/layout/tile_class_edit.h"

#include "settings/layout/button_period.h"
#include "settings/layout/layout_edit_state.h"
#include "settings/layout/select_category_page.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_categories.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal cornerRadius = 10;
constexpr int badgeInset = 8;

// A key without a cell reads as "", the same as an empty tile, so callers need no null check.
QString cellValue(const TileCells& cells, const QString& key) {
    const auto cell = cells.value(key);
    return cell ? cell->value() : QString();
}

// Rounding by half the height makes a square box a circle and a wider one a pill. The painter
// keeps the changed pen and brush, and the caller must have set the font.
void paintBadge(QPainter& painter, const QRectF& box, const QString& text) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::active));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(QColor::fromRgba(ZelvoColors::white));
    painter.drawText(box, Qt::AlignCenter, text);
}

// The sign of an empty tile: a "+" in a ring, drawn in the active colour.
class PlusOutline : public QWidget {
public:
    explicit PlusOutline(int size) {
        setFixedSize(size, size);
        // Lets a press on the sign fall through to the tile, which does the tap handling.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal stroke = width() / 12.0;
        painter.setPen(
            QPen(QColor::fromRgba(ZelvoColors::active), stroke, Qt::SolidLine, Qt::FlatCap));
        // The pen is centred on the ring's outline, so a full stroke of inset keeps the ring
        // inside the widget. At size 100 the stroke is about 8.3, the ring about 83 wide and each
        // arm about 21 long.
        const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
        painter.drawEllipse(ring);
        const QPointF centre = ring.center();
        const qreal arm = ring.width() / 4;
        painter.drawLine(QPointF(centre.x() - arm, centre.y()),
                         QPointF(centre.x() + arm, centre.y()));
        painter.drawLine(QPointF(centre.x(), centre.y() - arm),
                         QPointF(centre.x(), centre.y() + arm));
    }
};

} // namespace

// The EUI badge gets the tile as parent at once because it stays outside the layout; the column
// adopts the other widgets as they are added. The icon grows with the screen: a height of 800
// gives 110.
TileClassEdit::TileClassEdit(QString key, QSize tileSize, std::shared_ptr<LayoutEditState> state,
                             QSize screenSize, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), tileSize_(tileSize), state_(std::move(state)),
      screenSize_(screenSize), plus_(new PlusOutline(plusSize)),
      icon_(new IconView(QString(), QColor::fromRgba(ZelvoColors::active), {},
                         screenSize.height() / 8 + 10)),
      word_(new QLabel), periodRow_(new QWidget), euiBadge_(new QWidget(this)),
      euiText_(new QLabel) {
    setObjectName(QStringLiteral("tile") + key_);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    // The 38 pixels above and below (30 for a badge, 8 for its inset) keep the content clear of
    // the badges in the corners.
    column->setContentsMargins(badgeInset, badgeSize + badgeInset, badgeInset,
                               badgeSize + badgeInset);
    column->setSpacing(4);
    column->addStretch(1);
    column->addWidget(plus_, 0, Qt::AlignHCenter);
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    word_->setObjectName(QStringLiteral("word"));
    word_->setTextFormat(Qt::PlainText);
    word_->setAlignment(Qt::AlignCenter);
    word_->setFont(ZelvoStyle::font(ZelvoStyle::title));
    column->addWidget(word_);
    auto* periodLayout = new QHBoxLayout(periodRow_);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(periodRow_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* euiRow = new QHBoxLayout(euiBadge_);
    euiRow->setContentsMargins(0, 0, 0, 0);
    euiRow->setSpacing(0);
    euiRow->addWidget(new IconView(ZelvoIcons::path(QStringLiteral("eui.svg")),
                                   QColor::fromRgba(ZelvoColors::active), 20));
    euiText_->setObjectName(QStringLiteral("eui"));
    euiText_->setTextFormat(Qt::PlainText);
    euiText_->setFont(ZelvoStyle::font(ZelvoStyle::std));
    euiRow->addWidget(euiText_);
    // Without this the badge would take the press itself, and a tap on that corner would rely on
    // it being passed up.
    euiBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The energy document is not watched, so its EUI entry must be written before the cell change
    // that is to show it.
    for (const auto& cells : {state_->categories, state_->periods}) {
        if (const auto cell = cells->value(key_)) {
            cell->watch(this, [this] { recompute(); });
        }
    }
    // Sets the first state, since the watchers above are there for later changes.
    recompute();
}

QString TileClassEdit::category() const {
    return cellValue(*state_->categories, key_);
}

QString TileClassEdit::period() const {
    return cellValue(*state_->periods, key_);
}

bool TileClassEdit::showsPlus() const {
    // isHidden() tells whether the sign itself was hidden, so the answer also holds while the tile
    // is not on screen; isVisible() would be false then.
    return !plus_->isHidden();
}

ModalOverlay* TileClassEdit::openSheet() {
    return SelectCategoryPage::open(this, key_, tileSize_, state_);
}

void TileClassEdit::recompute() {
    const QString category = this->category();
    const QString period = this->period();
    const bool empty = category.isEmpty();
    plus_->setVisible(empty);
    icon_->setVisible(!empty);
    word_->setVisible(!empty);
    if (!empty) {
        icon_->setIcon(ZelvoIcons::categoryIconMap().value(category));
        word_->setText(word(category));
    }

    // An empty tile shows no period, even if its period cell still holds one, as it may between
    // the writes of the two cells.
    const QString shownPeriod = empty ? QString() : period;
    // The button is replaced only when the period changes or a due button is gone; moving from
    // energy to water with the same period keeps it.
    if (shownPeriod != shownPeriod_ || (!shownPeriod.isEmpty() && !periodButton_)) {
        shownPeriod_ = shownPeriod;
        // The button may be the one whose tap got here: it goes once the tap is over.
        if (periodButton_) {
            // deleteLater() leaves the button in the row until the event loop deletes it, so
            // hiding it now frees its room for the new one. The QPointer becomes null by itself if
            // no new button takes its place.
            periodButton_->hide();
            periodButton_->deleteLater();
        }
        if (!shownPeriod.isEmpty()) {
            periodButton_ = new ButtonPeriod(
                shownPeriod, periodWidthFactor, [this] { openSheet(); }, screenSize_.width());
            periodRow_->layout()->addWidget(periodButton_);
        }
    }
    periodRow_->setVisible(!shownPeriod.isEmpty());

    // Cleared first so that a tile that has left energy loses its badge. It also stays empty when
    // "eui_display" has no entry for this key, which is different from an entry of false: that
    // shows the badge with the word for hidden.
    shownEui_.reset();
    if (category == TileCategory::energy) {
        const Json* display = JsonValue::member(state_->energy, "eui_display");
        if (display) {
            shownEui_ = JsonValue::boolean(*display, JsonValue::toStd(key_));
        }
    }
    if (shownEui_) {
        euiText_->setText(QStringLiteral(" EUI: ") +
                          word(*shownEui_ ? QStringLiteral("show") : QStringLiteral("hidden")));
    }
    euiBadge_->setVisible(shownEui_.has_value());
    // Comes after the text is set, because the badge is aligned by its right edge and its width
    // follows the text.
    placeEuiBadge();
    update();
}

void TileClassEdit::placeEuiBadge() {
    // No layout sizes the badge, so it must fit its content before its width is used. On a tile
    // 300 wide, a badge 90 wide goes to x = 300 - 90 - 8 = 202.
    euiBadge_->adjustSize();
    euiBadge_->move(width() - euiBadge_->width() - badgeInset,
                    height() - euiBadge_->height() - badgeInset);
}

void TileClassEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 2 pixel pen falls outside the path; the inset of 1 keeps it from being cut off
    // at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor::fromRgba(ZelvoColors::active), 2));
    painter.setBrush(QColor::fromRgba(ZelvoColors::white));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);

    painter.setFont(ZelvoStyle::font(ZelvoStyle::tileTitle));
    const QRectF keyBadge(width() - badgeInset - badgeSize, badgeInset, badgeSize, badgeSize);
    paintBadge(painter, keyBadge, key_);
    const QString size = QString::number(tileSize_.width()) + QStringLiteral(" x ") +
                         QString::number(tileSize_.height());
    // Adds 15 pixels to the text's width but never goes below a circle: a text 40 wide gives 55,
    // one 10 wide gives 30. The font must be set before this, as the metrics come from the
    // painter.
    const qreal sizeWidth =
        std::max<qreal>(badgeSize, painter.fontMetrics().horizontalAdvance(size) + badgeSize / 2);
    paintBadge(painter, QRectF(badgeInset, height() - badgeInset - badgeSize, sizeWidth, badgeSize),
               size);
}

void TileClassEdit::mousePressEvent(QMouseEvent* event) {
    // Another button clears the mark, so a tap needs a left press as the latest one.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TileClassEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the tile cancels the tap, so a press can be dragged off without opening
    // the sheet.
    const bool tapped = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (tapped) {
        openSheet();
    }
}

void TileClassEdit::resizeEvent(QResizeEvent*) {
    // The badge hangs on the right and bottom edges, so its place changes with the tile's size.
    placeEuiBadge();
}

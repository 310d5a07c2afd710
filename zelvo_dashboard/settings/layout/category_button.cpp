/*
 * Builds and paints one choice of the category sheet, asking the tile rules what may be chosen.
 * The constructor settles everything once: whether the button is enabled, its colours, and which
 * callback each tap runs. A tap ends in the same callback either way, with an empty period from
 * the button itself or with the period of the small button tapped. Painting reads just the enabled
 * and hover state, so a change in the rules after construction does not show.
 */
#include "settings/layout/category_button.h"

#include "settings/layout/button_period.h"
#include "settings/layout/tile_choice_rules.h"
#include "style/frame.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

CategoryButton::CategoryButton(QString category, const TileChoiceRules& rules, Choose choose,
                               Sizes sizes, QWidget* parent)
    : QAbstractButton(parent), category_(std::move(category)) {
    setObjectName(category_);
    setFixedWidth(sizes.width);
    // Both buttons of a row take the height of the taller one.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Makes Qt repaint on pointer enter and leave; the tint in paintEvent depends on it.
    setAttribute(Qt::WA_Hover);
    const bool enabled = rules.enables(category_);
    // A disabled widget emits no clicks from the user and passes the disabled state on to its
    // children, the period buttons included.
    setEnabled(enabled);
    const bool periodic = TileChoiceRules::isPeriodic(category_);
    // A periodic category is left unconnected, because a tap beside its period buttons would
    // otherwise report a choice with no period.
    if (enabled && !periodic) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [choose] { choose(QString()); });
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    const QRgb iconColour = enabled ? ZelvoColors::active : ZelvoColors::inactive;
    column->addWidget(new IconView(ZelvoIcons::categoryIconMap().value(category_),
                                   QColor::fromRgba(iconColour), {}, sizes.iconWidth),
                      0, Qt::AlignHCenter);
    auto* label = new QLabel(word(category_));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ZelvoStyle::font(ZelvoStyle::title));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgba(enabled ? ZelvoColors::Std::black : ZelvoColors::Std::grey));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    label->setPalette(palette);
    column->addWidget(label);
    if (!periodic) {
        return;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (const QString& period : TileChoiceRules::periods()) {
        // Stays empty for a period the rules refuse, so one row can mix usable and unusable
        // periods while the category itself is enabled.
        std::function<void()> action;
        if (rules.allows(category_, period)) {
            action = [choose, period] { choose(period); };
        }
        auto* button = new ButtonPeriod(period, std::nullopt, action, sizes.screenWidth);
        // The period doubles as the object name, which is the key periodButton() searches by.
        button->setObjectName(period);
        row->addWidget(button);
        periodButtons_.append(button);
    }
    column->addLayout(row);
}

// Compares object names one by one; gives null for an unknown period and for a category that has
// no period row.
ZelvoButton* CategoryButton::periodButton(const QString& period) const {
    for (ZelvoButton* button : periodButtons_) {
        if (button->objectName() == period) {
            return button;
        }
    }
    return nullptr;
}

void CategoryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel is drawn 3 pixels inside the widget on each side, and the disabled fill and the
    // hover tint reuse the same rectangle so that they line up.
    const QRectF panel = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ZelvoColors::disable));
        painter.drawRoundedRect(panel, Frame::radius, Frame::radius);
        return;
    }
    Frame::paintPanel(painter, panel, false);
    // Only a category without periods is chosen by tapping the button itself.
    if (underMouse() && !TileChoiceRules::isPeriodic(category_)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZelvoColors::withOpacity(ZelvoColors::active, 0.08));
        painter.drawRoundedRect(panel, Frame::radius, Frame::radius);
    }
}

/*
 * Fills a row from left to right: a label part that stretches, then the value's icon and text,
 * which it pushes to the right end. Both texts get their look from styledLabel(), and the parts on
 * the right are created only for options that are not empty.
 */
#include "controls/list_item.h"

#include "controls/side_scroll.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Plain text format keeps a word that contains tags from being rendered as rich text.
QLabel* styledLabel(const QString& text, QColor colour) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(ZelvoStyle::std));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

ListItem::ListItem(QString labelKey, Options options, QWidget* parent)
    : QWidget(parent), label_(styledLabel(word(labelKey), options.textColor)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.padding);
    row->setSpacing(0);

    row->addWidget(SideScroll::iconLabel(options.icon, label_, 0), 1);

    if (!options.iconValue.isEmpty()) {
        row->addWidget(new IconView(options.iconValue, QColor::fromRgba(0xFF131314), 20));
    }
    // The gap belongs between icon and text, so it is added only when both are there.
    if (!options.iconValue.isEmpty() && !options.value.isEmpty()) {
        row->addSpacing(8);
    }
    if (!options.value.isEmpty()) {
        value_ = styledLabel(word(options.value), QColor::fromRgba(ZelvoColors::fontGray));
        row->addWidget(value_);
    }
    // Mouse events pass through the row and its children to the widget behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ListItem::labelText() const {
    return label_->text();
}

QString ListItem::valueText() const {
    // value_ stays null when no value was given, which reads as an empty string here.
    return value_ ? value_->text() : QString();
}

/*
 * Lays out a card as a header row, a divider and a body that fills the rest, and paints the white
 * rounded background behind them. The constructor does all the building; an empty category ends it
 * early, leaving a blank card that is still painted.
 */
#include "tiles/parts/live_tile_card.h"

#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_categories.h"
#include "tiles/parts/tile_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int inset = 10;

} // namespace

LiveTileCard::LiveTileCard(const QString& category, QWidget* body, int screenWidth, QWidget* parent)
    : QWidget(parent), category_(category) {
    // Only a place without a category is an empty card; one this program
    // does not know shows its header over an empty body.
    if (category.isEmpty()) {
        // The card owns the body it is given, so the caller must not use the pointer after this.
        // icon_, title_ and body_ stay null, and hasHeader reports false.
        delete body;
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset / 2, inset, inset);
    layout->setSpacing(inset / 2);

    auto* header = new QHBoxLayout;
    header->setSpacing(inset);
    icon_ =
        new IconView(ZelvoIcons::categoryIconMap().value(category),
                     QColor::fromRgba(ZelvoColors::active), std::nullopt, iconWidth(screenWidth));
    header->addWidget(icon_);
    title_ = new QLabel(word(category));
    title_->setTextFormat(Qt::PlainText);
    QFont font = ZelvoStyle::font(ZelvoStyle::std.withWeight(QFont::Bold));
    // A screen width of 1920 gives 27 pixels; the minimum of 1 is there because a pixel size must
    // be above 0.
    font.setPixelSize(std::max(1, qRound(titleSize(screenWidth))));
    title_->setFont(font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, ZelvoStyle::colour(ZelvoStyle::std));
    title_->setPalette(palette);
    header->addWidget(title_, 1);
    // Makes the card the parent of the icon and the title, which were created without one.
    layout->addLayout(header);

    layout->addWidget(TileParts::divider(Qt::Horizontal));

    // A null body is replaced by an empty widget, so a card with a header always has a body.
    body_ = body ? body : new QWidget;
    // The body takes whatever room the card has, whatever it would like.
    body_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(body_, 1);
}

void LiveTileCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::white));
    painter.drawRoundedRect(rect(), radius, radius);
}

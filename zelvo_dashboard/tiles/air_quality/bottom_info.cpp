/*
 * Stacks a centred label over a centred value, with both font sizes derived once from the screen
 * width. The label's word is looked up at construction and stays; only the value can be replaced
 * later, through setValue().
 */
#include "tiles/air_quality/bottom_info.h"

#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

BottomInfo::BottomInfo(const QString& labelKey, const QString& value, int screenWidth,
                       QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A width of 1280 gives a label size of 15 (9.85 + 5) and a value size of 25 (15.06 + 10). The
    // lower bound of 1 keeps the sizes positive.
    const int labelSize = std::max(1, qRound(screenWidth / 130.0 + 5));
    const int valueSize = std::max(1, qRound(screenWidth / 85.0 + 10));
    label_ =
        TileParts::text(ZelvoStyle::font({labelSize, QFont::Normal}), ZelvoColors::fontGray, this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setText(word(labelKey));
    value_ = TileParts::text(ZelvoStyle::font({valueSize, QFont::Bold}),
                             ZelvoStyle::themeTextColour, this);
    value_->setObjectName(QStringLiteral("value"));
    value_->setAlignment(Qt::AlignCenter);
    value_->setText(value);
    layout->addWidget(label_);
    layout->addWidget(value_);
}

void BottomInfo::setValue(const QString& value) {
    value_->setText(value);
}

QString BottomInfo::value() const {
    return value_->text();
}

QString BottomInfo::label() const {
    return label_->text();
}

/*
 * Shows a colon in the button label's colour, in a font size that can be changed later.
 */
#include "dashboard/header/blinking_semi_colon.h"

#include "style/zelvo_style.h"

#include <algorithm>

BlinkingSemiColon::BlinkingSemiColon(int fontSize, QWidget* parent)
    : QLabel(QStringLiteral(":"), parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ZelvoStyle::colour(ZelvoStyle::buttonLabel));
    setPalette(palette);
    setFontSize(fontSize);
}

void BlinkingSemiColon::setFontSize(int fontSize) {
    // Zero or less becomes 1, and fontSize() reports the size in use.
    fontSize_ = std::max(1, fontSize);
    setFont(ZelvoStyle::font(ZelvoStyle::buttonLabel.withSize(fontSize_)));
}

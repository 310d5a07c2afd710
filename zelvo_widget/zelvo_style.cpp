/*
 * Builds a QFont from a text style, leaving out its colour, which QFont cannot hold.
 */
#include "zelvo_style.h"

namespace ZelvoStyle {

QFont font(const TextStyle& style) {
    QFont result{QString(fontFamily)};
    result.setPixelSize(style.pixelSize);
    result.setWeight(static_cast<QFont::Weight>(style.weight));
    return result;
}

} // namespace ZelvoStyle

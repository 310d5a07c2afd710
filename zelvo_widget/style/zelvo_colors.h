#pragma once

#include <QColor>

// The named colours of the kit (ARGB, all opaque).
namespace ZelvoColors {

inline constexpr QRgb background = 0xFFF1F3F6;
inline constexpr QRgb active = 0xFF26C4FF;
inline constexpr QRgb inactive = 0xFFAEB7BC;
inline constexpr QRgb alert = 0xFFF14444;
inline constexpr QRgb inputArea = 0xFFE0E4EB;
inline constexpr QRgb disable = 0xFFE0E4EB;
inline constexpr QRgb checkMark = 0xFF7ACD26;
inline constexpr QRgb ratingExcellent = 0xFF7ACD26;
inline constexpr QRgb ratingGood = 0xFF26C4FF;
inline constexpr QRgb ratingModerate = 0xFFFE9588;
inline constexpr QRgb green = 0xFF71CD26;
inline constexpr QRgb fontBlack = 0xFF131314;
inline constexpr QRgb fontGray = 0xFF5F676C;
inline constexpr QRgb hint = 0xFF828B8F;
inline constexpr QRgb lightGray = 0xFFE0E0E0;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb piColor1 = 0xFF298DFF;
inline constexpr QRgb piColor2 = 0xFF00C299;
inline constexpr QRgb piColor3 = 0xFFFFC833;
inline constexpr QRgb piColor4 = 0xFFC89AFF;
inline constexpr QRgb piColor5 = 0xFFF6EE55;
inline constexpr QRgb piColor6 = 0xFFFE9581;

// Colours of the standard palette that the kit uses by value.
namespace Std {
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb white12 = 0x1FFFFFFF;
inline constexpr QRgb grey = 0xFF9E9E9E;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb transparent = 0x00000000;
} // namespace Std

// The colour with its alpha replaced by opacity (0..1).
inline QColor withOpacity(QRgb colour, qreal opacity) {
    QColor result = QColor::fromRgba(colour);
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

} // namespace ZelvoColors

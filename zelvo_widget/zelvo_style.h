#pragma once

#include <QColor>
#include <QFont>

// The named text styles of the kit, in the theme's font family.
namespace ZelvoStyle {

inline constexpr QLatin1StringView fontFamily{"Poppins"};

struct TextStyle {
    int pixelSize;
    int weight;
    QRgb colour = 0; // 0: the theme's text colour
};

inline constexpr TextStyle std{14, 400};
inline constexpr TextStyle message{12, 400};
inline constexpr TextStyle dlgMessage{13, 400};
inline constexpr TextStyle tileTitle{14, 500};
inline constexpr TextStyle title{17, 500};
inline constexpr TextStyle largeValue{20, 500};
inline constexpr TextStyle value{10, 500};
inline constexpr TextStyle pageTitle{24, 600};
inline constexpr TextStyle pageTitleL{28, 600};
inline constexpr TextStyle buttonLabel{15, 600, 0xFFFFFFFF};

QFont font(const TextStyle& style);

} // namespace ZelvoStyle

#pragma once

#include <QColor>
#include <QFont>

// The named text styles of the kit, in the theme's font family.
namespace ZelvoStyle {

inline constexpr QLatin1StringView fontFamily{"Poppins"};
// Where the kit's font files live among the program's resources.
inline constexpr QLatin1StringView fontFolder{":/packages/zelvo_widget/assets/fonts/"};

struct TextStyle {
    int pixelSize;
    int weight;
    QRgb colour = 0; // 0: the theme's text colour

    constexpr TextStyle withColour(QRgb value) const { return {pixelSize, weight, value}; }
    constexpr TextStyle withWeight(int value) const { return {pixelSize, value, colour}; }
    constexpr TextStyle withSize(int value) const { return {value, weight, colour}; }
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

// The theme's text colour, used by styles without a colour of their own.
inline constexpr QRgb themeTextColour = 0xFF000000;

QFont font(const TextStyle& style);
QColor colour(const TextStyle& style);

// Registers the kit's font files with the application; answers whether all of
// them could be read. Call once at start, after the application object exists.
bool loadFonts();
// The application font: the family at the size of `std`. Scripts that the
// family lacks (CJK, Thai) fall back to the system's fonts.
void applyTheme();

} // namespace ZelvoStyle

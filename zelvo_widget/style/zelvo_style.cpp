/*
 * Turns text styles into Qt fonts and colours and registers the font files held in the resources.
 * applyTheme registers them before it sets the application font, and sets that font even if a file
 * failed.
 */
#include "style/zelvo_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

#include <array>

namespace {

constexpr ::std::array<QLatin1StringView, 7> fontFiles{
    QLatin1StringView{"Poppins_100Thin.ttf"},   QLatin1StringView{"Poppins_200ExtraLight.ttf"},
    QLatin1StringView{"Poppins_300Light.ttf"},  QLatin1StringView{"Poppins_400Regular.ttf"},
    QLatin1StringView{"Poppins_500Medium.ttf"}, QLatin1StringView{"Poppins_600SemiBold.ttf"},
    QLatin1StringView{"Poppins_700Bold.ttf"}};

} // namespace

namespace ZelvoStyle {

QFont font(const TextStyle& style) {
    QFont result{QString(fontFamily)};
    result.setPixelSize(style.pixelSize);
    result.setWeight(static_cast<QFont::Weight>(style.weight));
    return result;
}

QColor colour(const TextStyle& style) {
    // Since 0 marks a missing colour, fully transparent black cannot be asked for: it comes out as
    // the opaque theme colour.
    return QColor::fromRgba(style.colour != 0 ? style.colour : themeTextColour);
}

bool loadFonts() {
    // Runs once per process; later calls return the first result, so a failure is not retried.
    static const bool loaded = [] {
        bool all = true;
        for (const QLatin1StringView file : fontFiles) {
            // The font database keeps what it is given: in place when the
            // resource is stored as it is, else a copy on the heap.
            const QResource resource(QString(fontFolder) + file);
            const QByteArray data =
                resource.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                              resource.size())
                    : resource.uncompressedData();
            // A negative id means the font was refused; the loop goes on so that the other weights
            // still register.
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
                all = false;
            }
        }
        return all;
    }();
    return loaded;
}

void applyTheme() {
    loadFonts();
    // Inside this namespace std is the 14-pixel, weight-400 text style, not the standard library.
    QGuiApplication::setFont(font(std));
}

} // namespace ZelvoStyle

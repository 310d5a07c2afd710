#pragma once

#include <QChar>
#include <QString>

// How much of a list or a text from outside (the controller, the web host)
// the screens take in. Whatever lies past these stays out of the widgets, so
// a hostile document costs no more to show than the largest one the editors
// could have written.
namespace ShownLimits {

// Tips in the slideshow: the building's own first, then the downloaded ones.
inline constexpr int tips = 50;
// Air-quality rooms, and the points rated in one room.
inline constexpr int rooms = 64;
inline constexpr int roomPoints = 64;
// The last years of the carbon document, with each level's last values.
inline constexpr int carbonYears = 10;

// Texts, at the lengths their editors allow.
inline constexpr int tipTitle = 30;
inline constexpr int tipMessage = 150;
inline constexpr int buildingName = 24;
inline constexpr int buildingLocation = 10;
// The editor keeps a longer stored floor area whole; the dashboard shows this
// much of it.
inline constexpr int floorArea = 16;
// Names of rooms, carbon levels and controllers, longer than some editors
// allow: a controller's own demo names are.
inline constexpr int name = 64;

// The text whole when it is no longer than length, otherwise its start with
// an ellipsis, at most length characters in all; a character outside the
// basic plane is never split in two.
inline QString cut(const QString& text, int length) {
    if (text.size() <= length) {
        return text;
    }
    qsizetype kept = length - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate()) {
        --kept;
    }
    return text.left(kept) + QChar(0x2026);
}

} // namespace ShownLimits

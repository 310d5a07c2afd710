/*
 * Scales a period button's font, padding and optional fixed width from the screen width, then
 * hands them to the base button as its options.
 */
#include "settings/layout/button_period.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

ButtonPeriod::ButtonPeriod(const QString& label, std::optional<qreal> widthFactor,
                           std::function<void()> action, int screenWidth, QWidget* parent)
    : ZelvoButton(label, std::move(action), options(widthFactor, screenWidth), parent) {
    // Without a factor no width is set in the options, so the expanding policy lets the row's
    // layout stretch the button.
    if (!widthFactor) {
        setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    }
}

ZelvoButton::Options ButtonPeriod::options(std::optional<qreal> widthFactor, int screenWidth) {
    Options options;
    options.color = ZelvoColors::active;
    options.elevation = false;
    options.labelStyle = ZelvoStyle::buttonLabel.withColour(ZelvoColors::white)
                             .withSize(int(screenWidth / 130.0 + 5));
    options.margin = QMargins(3, 8, 3, 0);
    // Fractions are cut off: a 1200 wide screen gives padding 1200 / 300 + 2 = 6, and factor 100
    // gives width 1200 * 100 / 2000 + 30 = 90.
    const int padding = int(screenWidth / 300.0 + 2);
    options.padding = QMargins(padding, padding, padding, padding);
    if (widthFactor) {
        options.width = int(screenWidth * *widthFactor / 2000 + 30);
    }
    return options;
}

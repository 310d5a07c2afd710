#pragma once

#include "controls/zelvo_button.h"

#include <optional>

// The period button of the layout editor's tiles: a small blue pill whose
// size follows the screen width.
class ButtonPeriod : public ZelvoButton {
    Q_OBJECT
public:
    // widthFactor: a fixed width of w × factor / 2000 + 30; without one the
    // button takes an equal share of its row.
    ButtonPeriod(const QString& label, std::optional<qreal> widthFactor,
                 std::function<void()> action, int screenWidth, QWidget* parent = nullptr);

    static Options options(std::optional<qreal> widthFactor, int screenWidth);
};

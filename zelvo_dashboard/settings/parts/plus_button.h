#pragma once

#include "controls/zelvo_button.h"

// The small raised "+" that adds to a list on the settings pages.
class PlusButton : public ZelvoButton {
    Q_OBJECT
public:
    explicit PlusButton(std::function<void()> action, QWidget* parent = nullptr);
};

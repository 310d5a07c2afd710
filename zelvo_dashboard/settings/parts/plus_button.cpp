/*
 * Builds a button labelled "+" from fixed options (44 by 30, no padding, the title style in the
 * active colour) and hands the caller's action on to ZelvoButton.
 */
#include "settings/parts/plus_button.h"

#include "style/zelvo_colors.h"

namespace {

ZelvoButton::Options plusOptions() {
    ZelvoButton::Options options;
    options.width = 44;
    options.height = 30;
    options.margin = QMargins(6, 6, 6, 6);
    options.padding = QMargins();
    options.labelStyle = ZelvoStyle::title.withColour(ZelvoColors::active);
    return options;
}

} // namespace

PlusButton::PlusButton(std::function<void()> action, QWidget* parent)
    : ZelvoButton(QStringLiteral("+"), std::move(action), plusOptions(), parent) {
    setObjectName(QStringLiteral("plus"));
}

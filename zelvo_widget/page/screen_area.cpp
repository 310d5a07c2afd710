/*
 * Finds a widget's screen area by walking up its parents, with a dynamic property as the mark.
 */
#include "page/screen_area.h"

#include <QWidget>

namespace {
constexpr const char* screenProperty = "zelvoScreen";
}

void ScreenArea::mark(QWidget* screen) {
    screen->setProperty(screenProperty, true);
}

QWidget* ScreenArea::of(QWidget* widget) {
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        // The widget itself is tested first, and a window ends the walk, so a mark beyond it has
        // no effect.
        if (current->property(screenProperty).toBool() || current->isWindow()) {
            return current;
        }
    }
    return nullptr;
}

QSize ScreenArea::size(QWidget* widget) {
    QWidget* screen = of(widget);
    return screen ? screen->size() : QSize();
}

#pragma once

#include <QSize>

class QWidget;

// The area that plays the screen for the widgets inside it: the nearest
// ancestor marked as a screen, else the top-level window. Pages take their
// screen size from it and modal overlays cover it.
class ScreenArea {
public:
    static void mark(QWidget* screen);
    static QWidget* of(QWidget* widget);
    static QSize size(QWidget* widget);
};

#pragma once

#include "style/decorated_box.h"
#include "style/zelvo_style.h"

#include <QMargins>

class QLabel;
class QWidget;

// The containers of the page layouts. They hold a page's parts (app bar,
// header, body, footer, stacked page) without keeping them: a page takes its
// parts back before it drops a container.
class PageScaffold {
public:
    static constexpr int contentMargin = 8;

    // The app bar on top (or none) over the content, which keeps a margin.
    static QWidget* screen(QWidget* appBar, int margin, QWidget* content);
    // An app bar (or none), header, body and footer, top to bottom; the body
    // takes the height the others leave.
    static QWidget* column(QWidget* appBar, QWidget* header, QWidget* body, QWidget* footer);
    // The body centred and padded, in a vertical scroll view when scroll; the
    // view follows drags (KineticScroll). It starts at *position and writes
    // its position back there.
    static QWidget* body(QWidget* body, const QMargins& padding, bool scroll, int* position);
    // The menu column of the given width beside the stacked page (or beside
    // empty room), with a divider between them when asked for.
    static QWidget* sideMenu(QWidget* menu, int width, const DecoratedBox::Decoration& background,
                             bool divider, QWidget* stacked);
    // The circular progress indicator in the middle of the content.
    static QWidget* loading();
    static QLabel* text(const QString& text, const ZelvoStyle::TextStyle& style, QRgb colour);
};

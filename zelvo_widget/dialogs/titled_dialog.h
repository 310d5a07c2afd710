#pragma once

#include <QString>

class ModalOverlay;
class QWidget;

// A dialog of the settings: a title with a close cross, the content and an
// optional footer on a rounded panel that grows into place over 150 ms.
// The cross, or a tap beside a dismissible one, closes it with nothing.
namespace TitledDialog {

// Opens over the screen area of context; nothing when there is none. The
// dialog owns content and footer. A dialog that is not dismissible ignores
// taps beside it: only the cross or its own buttons close it.
ModalOverlay* open(QWidget* context, const QString& titleKey, QWidget* content,
                   QWidget* footer = nullptr, bool dismissible = true);

} // namespace TitledDialog

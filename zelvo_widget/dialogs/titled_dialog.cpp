/*
 * Builds a panel from a title line, the caller's content and an optional footer, hands it to a
 * ModalOverlay and starts its growth once the overlay shows it.
 */
#include "dialogs/titled_dialog.h"

#include "controls/std_icon_button.h"
#include "dialogs/growing_panel.h"
#include "dialogs/modal_overlay.h"
#include "style/words.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace TitledDialog {

ModalOverlay* open(QWidget* context, const QString& titleKey, QWidget* content, QWidget* footer,
                   bool dismissible) {
    auto* panel = new GrowingPanel(8);
    panel->setObjectName(QStringLiteral("TitledDialog"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 12, 12, 20);
    column->setSpacing(12);

    auto* titleLine = new QHBoxLayout;
    auto* title = new QLabel(word(titleKey), panel);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(ZelvoStyle::font(ZelvoStyle::title));
    titleLine->addWidget(title, 1);
    StdIconButton::Options crossOptions;
    crossOptions.width = 20;
    // The handler looks for the overlay only when clicked, because none holds the panel yet at
    // this point.
    auto* cross = new StdIconButton(
        ZelvoIcons::path(QStringLiteral("cross.svg")), [panel] { ModalOverlay::closeFrom(panel); },
        crossOptions, panel);
    cross->setObjectName(QStringLiteral("cross"));
    titleLine->addWidget(cross, 0, Qt::AlignTop);
    column->addLayout(titleLine);

    // Unlike footer, content must not be null.
    content->setParent(panel);
    column->addWidget(content);
    if (footer) {
        footer->setParent(panel);
        column->addWidget(footer, 0, Qt::AlignHCenter);
    }

    ModalOverlay::Options options;
    options.dismissible = dismissible;
    ModalOverlay* overlay = ModalOverlay::open(context, panel, options);
    // The failed open has already deleted panel, and content and footer with it as its children,
    // so neither this function nor the caller may use them afterwards.
    if (!overlay) {
        return nullptr;
    }
    panel->growIn();
    return overlay;
}

} // namespace TitledDialog

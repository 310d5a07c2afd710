/*
 * Builds the whole row in the constructor: the label is styled, joined with its icon in a part
 * that stretches, and followed by the control, which gets only the width it asks for.
 */
#include "controls/labeled_widget.h"

#include "controls/side_scroll.h"
#include "style/words.h"

#include <QHBoxLayout>
#include <QLabel>

LabeledWidget::LabeledWidget(QString labelKey, QWidget* control, Options options, QWidget* parent)
    : QWidget(parent), label_(new QLabel(word(labelKey))), control_(control) {
    const ZelvoStyle::TextStyle style =
        options.style.value_or(ZelvoStyle::std.withColour(0xFF131314));
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(ZelvoStyle::font(style));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ZelvoStyle::colour(style));
    label_->setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.padding);
    row->setSpacing(0);
    row->addWidget(SideScroll::iconLabel(options.icon, label_, 7), 1);
    // The control may be null, and the label part then fills the row. Otherwise adding it to the
    // layout makes this widget its parent and owner.
    if (control_) {
        row->addWidget(control_, 0, Qt::AlignVCenter);
    }
}

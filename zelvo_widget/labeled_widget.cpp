/*
 * Builds one row in its constructor: an optional icon and the label text looked up by key on the
 * left, the given control on the right.
 */
#include "labeled_widget.h"

#include "icon_view.h"
#include "side_scroll.h"
#include "words.h"

#include <QHBoxLayout>
#include <QLabel>

LabeledWidget::LabeledWidget(QString labelKey, QWidget* control, Options options, QWidget* parent)
    : QWidget(parent), label_(new QLabel(word(labelKey))), control_(control) {
    const ZelvoStyle::TextStyle style =
        options.style.value_or(ZelvoStyle::std.withColour(0xFF131314));
    label_->setFont(ZelvoStyle::font(style));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ZelvoStyle::colour(style));
    label_->setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.padding);
    row->setSpacing(0);
    auto* left = new QWidget;
    auto* leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 7, 0);
    leftRow->setSpacing(0);
    if (!options.icon.isEmpty()) {
        leftRow->addWidget(new IconView(options.icon, {}, 20));
        leftRow->addSpacing(8);
    }
    leftRow->addWidget(label_);
    leftRow->addStretch(1);
    // Only the label side has a stretch factor, so it takes the width the control leaves, while
    // the control keeps its own width. Without a control the label side fills the whole row.
    row->addWidget(new SideScroll(left), 1);
    if (control_) {
        row->addWidget(control_, 0, Qt::AlignVCenter);
    }
}

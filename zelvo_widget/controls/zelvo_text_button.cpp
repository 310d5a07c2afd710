/*
 * Lays out a clickable row whose word shrinks with the space it gets. The full word is kept apart
 * from the shown one: a resize of the inner label leads through the event filter to elide, which
 * cuts the full word to the new width. The button paints just the surface, and the child widgets
 * draw the content on top.
 */
#include "controls/zelvo_text_button.h"

#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

// labelKey_ is declared before fullLabel_ and so is set first; the word is looked up through the
// member because the parameter has been moved from.
ZelvoTextButton::ZelvoTextButton(QString labelKey, std::function<void()> action, Options options,
                                 QWidget* parent)
    : QAbstractButton(parent), labelKey_(std::move(labelKey)), fullLabel_(word(labelKey_)),
      action_(std::move(action)), label_(new QLabel) {
    label_->setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.padding);
    row->setSpacing(0);
    if (options.leading) {
        // A child would otherwise take the press itself, and the button would not see it. The
        // label gets the same setting.
        options.leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(options.leading);
        row->addSpacing(5);
    }
    label_->setFont(ZelvoStyle::font(options.labelStyle));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ZelvoStyle::colour(options.labelStyle));
    label_->setPalette(palette);
    label_->setMinimumWidth(0);
    // Ignored lets the row make the label narrower than its text. It also keeps a shortened text
    // from changing the width, which would set off another round of eliding.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label gets its width from the layout later on, so its resize events are the moment to
    // cut the word.
    label_->installEventFilter(this);
    row->addWidget(label_, 1);
    if (options.chevron) {
        chevron_ = new IconView(ZelvoIcons::path(QStringLiteral("chevron_right.svg")), {}, 20);
        row->addWidget(chevron_);
    }
    setText(fullLabel_);
    label_->setText(fullLabel_);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            action_();
        }
    });
}

void ZelvoTextButton::relabel() {
    const QString label = word(labelKey_);
    // An unchanged word needs no new text or layout.
    if (label == fullLabel_) {
        return;
    }
    fullLabel_ = label;
    setText(fullLabel_);
    elide();
}

QString ZelvoTextButton::shownLabel() const {
    return label_->text();
}

void ZelvoTextButton::elide() {
    const int room = label_->width();
    // Cuts from the full word, not from what is shown, so a wider label gets the lost letters
    // back.
    label_->setText(label_->fontMetrics().elidedText(fullLabel_, Qt::ElideRight, room));
}

bool ZelvoTextButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::Resize) {
        elide();
    }
    // The event is passed on, so the label still handles its own resize.
    return QAbstractButton::eventFilter(watched, event);
}

void ZelvoTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // QAbstractButton repaints when it goes down or up, so the pressed colour needs no handler
    // here.
    painter.setBrush(QColor::fromRgba(isDown() ? ZelvoColors::lightGray : ZelvoColors::background));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

/*
 * Wraps a multi-line editor in a painted rounded surface, caps its length and mirrors the text
 * into a cell. QPlainTextEdit has no maximum length of its own, so each change first runs through
 * limit, then goes to the cell, and then repaints the counter. That order keeps text over the
 * maximum from reaching the cell through an edit.
 */
#include "controls/zelvo_free_form_input.h"

#include "controls/input_counter.h"
#include "controls/tap_away_focus.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>

ZelvoFreeFormInput::ZelvoFreeFormInput(QString hintKey, QString initialText,
                                       std::shared_ptr<StateCell<QString>> cell, QWidget* parent)
    : QWidget(parent), cell_(cell ? std::move(cell) : StateCell<QString>::of(initialText)),
      edit_(new QPlainTextEdit) {
    auto* row = new QHBoxLayout(this);
    // The extra room on the right keeps the text clear of the counter, which paintEvent draws on
    // this widget behind the editor.
    row->setContentsMargins(5, 5, 5 + InputCounter::reserved, 5);
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setFont(ZelvoStyle::font(ZelvoStyle::std));
    edit_->setPlaceholderText(hintKey.isEmpty() ? QString() : word(hintKey));
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, QColor::fromRgba(ZelvoColors::fontBlack));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(ZelvoColors::fontGray));
    edit_->setPalette(palette);
    // With the viewport unfilled and the base colour transparent, the surface from paintEvent
    // shows through.
    edit_->viewport()->setAutoFillBackground(false);
    // The text is filled in before textChanged is connected, so this step does not write to the
    // cell.
    edit_->setPlainText(initialText.left(maximum));
    edit_->moveCursor(QTextCursor::End);
    row->addWidget(edit_);
    new TapAwayFocus(this, edit_);
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        limit();
        cell_->set(edit_->toPlainText());
        update();
    });
    setFixedHeight(areaHeight);
}

QString ZelvoFreeFormInput::text() const {
    return edit_->toPlainText();
}

QString ZelvoFreeFormInput::counterText() const {
    return InputCounter{int(text().size()), maximum}.text();
}

// The excess is taken from just before the cursor, where new text ends. With a maximum of 150, 155
// characters and the cursor at 60, characters 55 to 60 go and the rest stays.
void ZelvoFreeFormInput::limit() {
    const QString current = edit_->toPlainText();
    if (current.size() <= maximum) {
        return;
    }
    // What does not fit is dropped where it was typed or pasted.
    QTextCursor cursor = edit_->textCursor();
    const int end = cursor.position();
    const int excess = int(current.size()) - maximum;
    // Without the blocker, the removal would emit textChanged and enter this method again. The
    // caller stores the shortened text afterwards.
    const QSignalBlocker blocker(edit_);
    cursor.setPosition(qMax(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    edit_->setTextCursor(cursor);
    // Fewer characters than the excess may lie before the cursor. With the cursor at 2 and an
    // excess of 5, two go and three remain too many, so the end is cut instead.
    if (edit_->toPlainText().size() > maximum) {
        edit_->setPlainText(edit_->toPlainText().left(maximum));
        edit_->moveCursor(QTextCursor::End);
    }
}

void ZelvoFreeFormInput::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::inputArea));
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
    InputCounter{int(text().size()), maximum}.paint(painter, QRectF(rect()).adjusted(0, 0, -5, -3));
}

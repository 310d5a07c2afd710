/*
 * Wraps a line editor in a painted surface and mirrors its text into a cell, with an optional
 * counter, input filter and password mode. Typing runs one way, from the editor to the cell,
 * followed by a repaint for the counter. Visibility runs the other way: the eye button flips a
 * second cell, and a watch on that cell updates the echo mode and the icon. The margin lies
 * outside the surface, so layout, fixed size and painting all account for it.
 */
#include "controls/zelvo_text_input.h"

#include "controls/input_counter.h"
#include "controls/std_icon_button.h"
#include "controls/tap_away_focus.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpressionValidator>

namespace {

constexpr qreal surfaceRadius = 5;
constexpr int sidePadding = 5;

// Hidden text shows as bullets, whatever the platform style would choose.
class BulletStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            // The code point of the bullet character; every other hint goes to the base style.
            return 0x2022;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The patterns must match the whole text, and both allow it to be empty so that the field can be
// cleared. Decimal takes "12.5", ".5" and "12." but refuses "1.2.3" and a comma. Text answers
// null, which leaves the input free.
QValidator* validatorFor(ZelvoTextInput::KeyboardType type, QObject* parent) {
    switch (type) {
    case ZelvoTextInput::KeyboardType::Number:
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")),
                                               parent);
    case ZelvoTextInput::KeyboardType::Decimal:
        return new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*[.]?[0-9]*")), parent);
    case ZelvoTextInput::KeyboardType::Text:
        break;
    }
    return nullptr;
}

} // namespace

// Without a cell the input makes its own, starting with the initial text. A given cell is not
// written to here; the initial text goes into the editor alone.
ZelvoTextInput::ZelvoTextInput(std::shared_ptr<StateCell<QString>> cell, Options options,
                               QWidget* parent)
    : QWidget(parent), options_(options),
      cell_(cell ? std::move(cell) : StateCell<QString>::of(options.init.value_or(QString()))),
      visible_(StateCell<bool>::of(false)), edit_(new QLineEdit) {
    auto* row = new QHBoxLayout(this);
    // The row keeps the editor inside the surface: the outer margin, then the side padding, then
    // room for the counter if there is one.
    row->setContentsMargins(options_.margin.left() + sidePadding, options_.margin.top(),
                            options_.margin.right() + sidePadding +
                                (options_.counter ? InputCounter::reserved : 0),
                            options_.margin.bottom());
    row->setSpacing(0);

    edit_->setFrame(false);
    // Set before the text, so that an initial text that is too long is cut as well.
    edit_->setMaxLength(options_.length);
    edit_->setAlignment(options_.textAlign | Qt::AlignVCenter);
    edit_->setFont(ZelvoStyle::font(ZelvoStyle::std));
    edit_->setPlaceholderText(options_.hintText.isEmpty() ? QString() : word(options_.hintText));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, QColor::fromRgba(ZelvoColors::fontBlack));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(ZelvoColors::fontGray));
    edit_->setPalette(palette);
    // A given validator wins over the one for the keyboard type. It becomes a child of the editor
    // and is deleted with it, so it must not be shared with another input.
    if (options_.inputFormatter) {
        options_.inputFormatter->setParent(edit_);
        edit_->setValidator(options_.inputFormatter);
    } else if (QValidator* validator = validatorFor(options_.keyboardType, edit_)) {
        edit_->setValidator(validator);
    }
    edit_->setText(options_.init.value_or(QString()));
    edit_->setCursorPosition(edit_->text().size());
    row->addWidget(edit_, 1);
    new TapAwayFocus(this, edit_);

    if (options_.password) {
        auto* style = new BulletStyle;
        // setStyle does not take ownership, so the editor is made the parent to delete the style
        // in the end.
        style->setParent(edit_);
        edit_->setStyle(style);
        row->addSpacing(5);
        StdIconButton::Options eyeOptions;
        eyeOptions.width = eyeWidth;
        eyeOptions.colour = QColor::fromRgba(ZelvoColors::active);
        eyeOptions.padding = QMargins();
        eye_ = new StdIconButton(
            ZelvoIcons::path(QStringLiteral("eyes_hidden.svg")), [this] { toggleVisibility(); },
            eyeOptions);
        row->addWidget(eye_);
        // Registered in password mode alone, so in other inputs a change of this cell leaves the
        // echo mode as it is. The call that follows sets the starting state, hidden with the
        // matching icon.
        visible_->watch(this, [this] { applyVisibility(); });
        applyVisibility();
    }

    // Connected after the initial text is in place, so that filling it in does not count as a
    // change.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        cell_->set(text);
        update();
    });
    if (options_.width) {
        // The width option means the surface: 120 with side margins of 10 makes a widget 140 wide.
        // The height works alike, from surfaceHeight.
        setFixedWidth(*options_.width + options_.margin.left() + options_.margin.right());
    }
    setFixedHeight(surfaceHeight + options_.margin.top() + options_.margin.bottom());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ZelvoTextInput::text() const {
    return edit_->text();
}

void ZelvoTextInput::toggleVisibility() {
    // Changes just the cell, so a change made through visibleCell takes the same path as a tap on
    // the eye.
    visible_->set(!visible_->value());
}

void ZelvoTextInput::applyVisibility() {
    const bool shown = visible_->value();
    // The echo mode alters what is drawn, while text() and the cell hold the real characters in
    // both modes.
    edit_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (eye_) {
        eye_->setIconPath(ZelvoIcons::path(shown ? QStringLiteral("eyes_visible.svg")
                                                 : QStringLiteral("eyes_hidden.svg")));
    }
}

QString ZelvoTextInput::counterText() const {
    return options_.counter ? InputCounter{int(edit_->text().size()), options_.length}.text()
                            : QString();
}

QRectF ZelvoTextInput::surfaceRect() const {
    return QRectF(rect().marginsRemoved(options_.margin));
}

QSize ZelvoTextInput::sizeHint() const {
    // 200 is the preferred surface width when none is given; the row may still stretch it.
    return QSize(options_.width.value_or(200) + options_.margin.left() + options_.margin.right(),
                 surfaceHeight + options_.margin.top() + options_.margin.bottom());
}

void ZelvoTextInput::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ZelvoColors::inputArea));
    const QRectF surface = surfaceRect();
    painter.drawRoundedRect(surface, surfaceRadius, surfaceRadius);
    if (options_.counter) {
        // The counter ends one side padding before the right edge of the surface, in the room the
        // constructor reserved.
        InputCounter{int(edit_->text().size()), options_.length}.paint(
            painter, surface.adjusted(0, 0, -sidePadding, -2));
    }
}

void ZelvoTextInput::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at every show, so an input that was hidden takes the focus again when it returns. This
    // focus reason leaves the text unselected, unlike focus by the Tab key.
    if (options_.autoFocus) {
        edit_->setFocus(Qt::OtherFocusReason);
    }
}

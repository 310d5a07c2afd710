/*
 * Shows a text with one or two buttons in a ModalOverlay and turns the way it closes into an
 * optional bool. The three public questions differ only in the kind they pass to show(), which
 * opens the dialog, waits and converts the result. Each button closes the overlay with its own
 * answer, while Enter and Escape are handled by the overlay itself.
 */
#include "dialogs/zelvo_dialog.h"

#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int panelMinWidth = 280;
constexpr int panelMaxWidth = 400;

// The rounded background panel that holds a dialog's text and buttons.
class DialogPanel : public QWidget {
public:
    DialogPanel() { setObjectName(QStringLiteral("ZelvoDialogPanel")); }

    QSize sizeHint() const override {
        const QSize natural = QWidget::sizeHint();
        // The label wraps, so the height has to be asked for the width in use: a natural width of
        // 520 becomes 400, with the height of the text wrapped at 400. On a narrower screen
        // ModalOverlay reduces the width and asks for the height again.
        const int width = qBound(panelMinWidth, natural.width(), panelMaxWidth);
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ZelvoColors::background));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

ZelvoButton* dialogButton(QWidget* panel, const QString& key, bool answer,
                          std::optional<ZelvoStyle::TextStyle> style = {}) {
    ZelvoButton::Options options;
    options.width = 100;
    options.height = 40;
    options.padding = QMargins(10, 2, 10, 2);
    options.labelStyle = style;
    // The handler carries the answer, so cancel closes with false, a valid value distinct from
    // closing with nothing.
    auto* button = new ZelvoButton(
        key, [panel, answer] { ModalOverlay::closeFrom(panel, answer); }, options);
    button->setObjectName(key);
    return button;
}

} // namespace

QCoro::Task<std::optional<bool>> ZelvoDialog::message(QWidget* context, QString key) {
    return show(context, Kind::Message, std::move(key));
}

QCoro::Task<std::optional<bool>> ZelvoDialog::error(QWidget* context, QString key) {
    return show(context, Kind::Error, std::move(key));
}

QCoro::Task<std::optional<bool>> ZelvoDialog::confirm(QWidget* context, QString key) {
    return show(context, Kind::Confirm, std::move(key));
}

QCoro::Task<std::optional<bool>> ZelvoDialog::show(QWidget* context, Kind kind, QString key) {
    const QVariant result = co_await ModalOverlay::result(open(context, kind, key));
    // Invalid means a click outside, a vanished screen or no overlay at all. toBool() alone would
    // turn that into false, the same as cancel.
    if (!result.isValid()) {
        co_return std::nullopt;
    }
    co_return result.toBool();
}

ModalOverlay* ZelvoDialog::open(QWidget* context, Kind kind, const QString& key) {
    ModalOverlay::Options options;
    // The other options keep their defaults, so a click outside closes even a Confirm dialog, with
    // nothing.
    options.answerKeys = true;
    return ModalOverlay::open(context, createPanel(kind, key), options);
}

QString ZelvoDialog::text(Kind kind, const QString& key) {
    if (kind == Kind::Error) {
        return word(QStringLiteral("error")) + QStringLiteral(": ") + word(key);
    }
    return word(key);
}

QWidget* ZelvoDialog::createPanel(Kind kind, const QString& key) {
    auto* panel = new DialogPanel;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 15, 0, 15);
    column->setSpacing(0);

    auto* label = new QLabel(text(kind, key));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(10, 0, 10, 10);
    label->setFont(ZelvoStyle::font(ZelvoStyle::std));
    // A font carries no colour, so the text colour is set through the palette.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kind == Kind::Error
                                               ? QColor::fromRgba(ZelvoColors::alert)
                                               : ZelvoStyle::colour(ZelvoStyle::std));
    label->setPalette(palette);
    column->addWidget(label);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Equal stretches share the free width: in a 280-wide panel a single 100-wide button has 90 on
    // each side, and two have about 27 before, between and after them.
    row->addStretch(1);
    if (kind == Kind::Confirm) {
        row->addWidget(dialogButton(panel, QStringLiteral("cancel"), false));
        row->addStretch(1);
        row->addWidget(
            dialogButton(panel, QStringLiteral("ok"), true,
                         ZelvoStyle::std.withWeight(700).withColour(ZelvoColors::active)));
    } else {
        row->addWidget(dialogButton(panel, QStringLiteral("ok"), true));
    }
    row->addStretch(1);
    // Until now the buttons have no parent; adding the row makes them children of panel, shown and
    // deleted with it.
    column->addLayout(row);
    return panel;
}

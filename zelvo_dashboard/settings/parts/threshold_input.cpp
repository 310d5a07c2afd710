/*
 * Lays out a caption, a number input and an optional unit in a row around a text cell shared with
 * the caller. It also turns a stored threshold into the text such a cell can start with, so
 * textOf() comes before the constructor.
 */
#include "settings/parts/threshold_input.h"

#include "controls/zelvo_text_input.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel* text(const QString& value) {
    auto* label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(ZelvoStyle::std));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::fontGray));
    label->setPalette(palette);
    return label;
}

} // namespace

ThresholdInput::ThresholdInput(const QString& caption, std::shared_ptr<StateCell<QString>> cell,
                               int length, const QString& unit, QWidget* parent)
    : QWidget(parent) {
    ZelvoTextInput::Options options;
    // Read before the cell is moved into the input below, which leaves the pointer empty.
    options.init = cell->value();
    options.keyboardType = ZelvoTextInput::KeyboardType::Number;
    options.length = length;
    options.textAlign = Qt::AlignRight;
    options.width = inputWidth;
    input_ = new ZelvoTextInput(std::move(cell), options);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(text(caption));
    row->addWidget(input_);
    if (!unit.isEmpty()) {
        row->addWidget(text(unit));
    }
}

// A missing key, or a value that is neither number nor string, gives an empty text.
QString ThresholdInput::textOf(const Json& thresholds, const char* key, int length) {
    const Json* value = JsonValue::member(thresholds, key);
    QString text;
    if (!value) {
        return text;
    }
    // Integers come first because is_number() is true for them too, and the double form keeps six
    // significant digits: 1234567 would become 1.23457e+06.
    if (value->is_number_integer()) {
        text = QString::number(value->get<qint64>());
    } else if (value->is_number()) {
        text = QString::number(value->get<double>());
    } else if (value->is_string()) {
        text = JsonValue::fromStd(value->get<std::string>());
    }
    // The input shows no more than this, and what is saved is what it shows.
    return text.left(length);
}

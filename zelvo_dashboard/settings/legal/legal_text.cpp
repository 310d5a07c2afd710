/*
 * Builds a legal text as a column of labels from one named entry of a JSON resource. The
 * constructor loads the entry through document(), then adds the heading, the section titles and
 * the clauses in file order. Section and clause numbers are counted while building, not read from
 * the file. Missing or wrongly typed parts are left out or shown empty, so an unreadable file
 * gives an empty widget.
 */
#include "settings/legal/legal_text.h"

#include "state/json.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Room for the clause numbers, so that the clauses' lines start together.
constexpr int numberWidth = 44;
// The stack area has no margin of its own; the text keeps off its edges.
constexpr QMargins padding{16, 8, 16, 8};

// Plain text is the default, so markup in the file appears as written; the defined terms alone ask
// for rich text.
QLabel* paragraph(const QString& text, const ZelvoStyle::TextStyle& style,
                  Qt::TextFormat format = Qt::PlainText) {
    auto* label = new QLabel(text);
    label->setTextFormat(format);
    label->setWordWrap(true);
    label->setFont(ZelvoStyle::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::fontBlack));
    label->setPalette(palette);
    return label;
}

QString definition(const Json& term) {
    const QString name = JsonValue::text(term, "term").value_or(QString());
    const QString meaning = JsonValue::text(term, "meaning").value_or(QString());
    // The label reads this as rich text, so both parts are escaped: "R&D" becomes "R&amp;D".
    // Passing both to one arg() call fills the places in a single pass, so a "%2" inside the term
    // is not replaced by the meaning.
    return QStringLiteral("<b>\u201C%1\u201D</b> %2")
        .arg(name.toHtmlEscaped(), meaning.toHtmlEscaped());
}

// The clause's number beside its text and, under the text, its defined terms.
QWidget* clause(const QString& number, const Json& entry) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // No spacing is needed, as the fixed width of the number already sets the text apart.
    layout->setSpacing(0);
    auto* numberLabel = paragraph(number, ZelvoStyle::std);
    numberLabel->setFixedWidth(numberWidth);
    layout->addWidget(numberLabel, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(LegalText::gap);
    column->addWidget(
        paragraph(JsonValue::text(entry, "text").value_or(QString()), ZelvoStyle::std));
    const Json* terms = JsonValue::member(entry, "terms");
    if (terms && terms->is_array()) {
        for (const Json& term : *terms) {
            auto* label = paragraph(definition(term), ZelvoStyle::std, Qt::RichText);
            label->setObjectName(QStringLiteral("definedTerm"));
            column->addWidget(label);
        }
    }
    // The stretch gives the text all the width the number leaves, and the terms line up under the
    // text rather than under the number.
    layout->addLayout(column, 1);
    return row;
}

// The named text of the file; an empty object when the file or the text is
// missing.
Json document(const QString& name) {
    QFile file{QString(LegalText::resourcePath)};
    if (!file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    // Content that does not parse ends in the same empty object as a missing file.
    const std::optional<Json> texts = JsonText::parse(file.readAll());
    const Json* found = texts ? JsonValue::member(*texts, JsonValue::toStd(name)) : nullptr;
    // The pointer leads into the parsed texts, which end with this function, so the entry is
    // returned as a copy.
    return found && found->is_object() ? *found : Json::object();
}

} // namespace

LegalText::LegalText(const QString& name, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(gap);
    // The pointers taken below lead into this object, so it must stay alive until the loops are
    // done.
    const Json text = document(name);

    if (const auto heading = JsonValue::text(text, "heading")) {
        auto* label = paragraph(*heading, ZelvoStyle::largeValue.withWeight(QFont::Bold));
        label->setObjectName(QStringLiteral("heading"));
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    const Json* sections = JsonValue::member(text, "sections");
    if (!sections || !sections->is_array()) {
        // Without a list of sections the widget keeps the heading, if there was one.
        return;
    }
    int sectionNumber = 0;
    for (const Json& section : *sections) {
        ++sectionNumber;
        // The title goes in last, so a "%1" or "%2" within it stays as it is.
        auto* title = paragraph(QStringLiteral("%1. %2")
                                    .arg(sectionNumber)
                                    .arg(JsonValue::text(section, "title").value_or(QString())),
                                ZelvoStyle::title.withWeight(QFont::Bold));
        title->setObjectName(QStringLiteral("sectionHeading"));
        layout->addWidget(title);
        const Json* clauses = JsonValue::member(section, "clauses");
        if (!clauses || !clauses->is_array()) {
            // The section keeps its title and number: if the second has no clauses, the third
            // still begins with 3.1.
            continue;
        }
        int clauseNumber = 0;
        for (const Json& entry : *clauses) {
            ++clauseNumber;
            layout->addWidget(
                clause(QStringLiteral("%1.%2").arg(sectionNumber).arg(clauseNumber), entry));
        }
    }
}

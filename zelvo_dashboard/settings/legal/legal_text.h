#pragma once

#include <QWidget>

// One of the fixed legal texts, drawn from the program's legal texts file:
// an optional centred heading, then numbered sections with numbered clauses,
// defined terms quoted in bold before their meaning.
class LegalText : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1StringView resourcePath{":/assets/legal/legal_texts.json"};
    static constexpr int gap = 10;

    // name: "privacy_policy" or "term_cond".
    explicit LegalText(const QString& name, QWidget* parent = nullptr);
};

/*
 * Shows the terms of use; the key "term_cond" serves both as the title and as the text's name.
 */
#include "settings/legal/terms_condition_page.h"

#include "settings/legal/legal_text.h"

TermsConditionPage::TermsConditionPage(QWidget* parent) : ZelvoPage(parent) {
    setTitle(QStringLiteral("term_cond"));
    setBackButton(nullptr);
}

QWidget* TermsConditionPage::body() {
    return new LegalText(QStringLiteral("term_cond"));
}

#include "settings/legal/privacy_policy_page.h"

#include "settings/legal/legal_text.h"

PrivacyPolicyPage::PrivacyPolicyPage(QWidget* parent) : ZelvoPage(parent) {
    // The string table has no such key, so the lookup shows the text itself.
    setTitle(QString(titleText));
    setBackButton(nullptr);
}

QWidget* PrivacyPolicyPage::body() {
    return new LegalText(QStringLiteral("privacy_policy"));
}

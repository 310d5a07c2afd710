#pragma once

#include "page/zelvo_page.h"

// The privacy policy, in English whatever the display language.
class PrivacyPolicyPage : public ZelvoPage {
    Q_OBJECT
public:
    // The title is the policy's own, not a word of the string table.
    static constexpr QLatin1StringView titleText{"Privacy Policy for Zelvo Solution"};

    explicit PrivacyPolicyPage(QWidget* parent = nullptr);

protected:
    QWidget* body() override;
};

#pragma once

#include "page/zelvo_page.h"

// The terms of use, in English whatever the display language.
class TermsConditionPage : public ZelvoPage {
    Q_OBJECT
public:
    explicit TermsConditionPage(QWidget* parent = nullptr);

protected:
    QWidget* body() override;
};

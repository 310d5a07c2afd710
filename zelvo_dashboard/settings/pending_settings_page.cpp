/*
 * Sets a title, passes no back button and supplies an empty body.
 */
#include "settings/pending_settings_page.h"

PendingSettingsPage::PendingSettingsPage(const QString& titleKey, QWidget* parent)
    : ZelvoPage(parent) {
    setTitle(titleKey);
    setBackButton(nullptr);
}

QWidget* PendingSettingsPage::body() {
    return new QWidget;
}

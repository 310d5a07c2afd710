#pragma once

#include "page/zelvo_page.h"

// Stands in the hub's stack area for a settings editor that this version
// does not have yet: its title and nothing to change.
class PendingSettingsPage : public ZelvoPage {
    Q_OBJECT
public:
    explicit PendingSettingsPage(const QString& titleKey, QWidget* parent = nullptr);

protected:
    QWidget* body() override;
};

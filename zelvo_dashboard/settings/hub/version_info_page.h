#pragma once

#include "page/zelvo_page.h"

class AppContext;

class ListItem;

// What is in use: the controller's name, model and software version, and the
// version of this program, from the current controller's description.
class VersionInfoPage : public ZelvoPage {
    Q_OBJECT
public:
    explicit VersionInfoPage(AppContext& context, QWidget* parent = nullptr);

    // The rows by label key: "controller_name", "model_number", "app_version",
    // "system_version".
    ListItem* row(const QString& labelKey) const;

protected:
    QWidget* body() override;

private:
    AppContext& context_;
    QList<ListItem*> rows_;
};

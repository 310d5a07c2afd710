#pragma once

#include "page/zelvo_page.h"

class AppContext;

// The screen the display shows while it runs unattended: the side panel with
// the clock, the building, the tips and the logos on the left, the live
// tiles (the dashboard display, in the page stack) on the right.
class DashboardPage : public ZelvoPage {
    Q_OBJECT
public:
    explicit DashboardPage(AppContext& context, QWidget* parent = nullptr);

protected:
    void main() override;
    QWidget* header() override;
    QWidget* footer() override;

private:
    AppContext& context_;
};

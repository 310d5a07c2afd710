#pragma once

#include "page/zelvo_page.h"

#include <QCoro/QCoroTask>

// The home of the settings: opened when there is nothing to log in to and
// from the dashboard with the unlock password. For now it offers the two
// ways out: start again (log in, load, dashboard) and end the program.
class SettingPage : public ZelvoPage {
    Q_OBJECT
public:
    explicit SettingPage(QWidget* parent = nullptr);

    // Drops every cell, logs the controller out and runs the start-up anew
    // in place of everything shown.
    void restart();
    // Ends the program with exit code 0 once confirmed.
    QCoro::Task<> exit();

protected:
    void main() override;
    QWidget* body() override;
};

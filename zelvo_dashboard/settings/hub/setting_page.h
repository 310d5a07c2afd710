#pragma once

#include "page/zelvo_page.h"

#include <QCoro/QCoroTask>
#include <QHash>

class AppContext;

class ModalOverlay;
class QLabel;
class ZelvoTextButton;

// The home of the settings: opened when there is nothing to log in to and
// from the dashboard with the unlock password. A column of entries beside
// the page an entry shows; the entries that need the controller show only
// while it is connected. The only way back to the dashboard is "restart".
class SettingPage : public ZelvoPage {
    Q_OBJECT
public:
    explicit SettingPage(AppContext& context, QWidget* parent = nullptr);

    // A current controller exists.
    bool hasController() const { return hasController_; }
    // Not logged in to the current controller, or there is none.
    bool disconnected() const { return disconnected_; }
    // The entries shown, top to bottom, by key.
    QStringList shownEntries() const;
    ZelvoTextButton* entry(const QString& key) const { return entries_.value(key); }
    // The logout reason under "ctrl"; hidden while there is none.
    QLabel* logoutReasonLine() const { return reason_; }
    // Shown while the stored unlock password is the installation's default.
    QLabel* defaultPasswordWarning() const { return passwordWarning_; }
    // The title-bar action: the red icon or the info button.
    QWidget* disconnectedIcon() const { return disconnectedIcon_; }
    QWidget* infoButton() const { return infoButton_; }

    // The controller's name, location and floor size.
    ModalOverlay* showControllerDialog();
    // Drops every cell, logs the controller out and runs the start-up anew
    // in place of everything shown.
    void restart();
    // Ends the program with exit code 0 once confirmed.
    QCoro::Task<> exit();

protected:
    void main() override;
    QWidget* body() override;

private:
    void addEntry(QWidget* column, const QString& key, const QString& iconPath,
                  std::function<void()> action);
    void showEntries();
    // The editor of a category's settings.
    ZelvoPage* categoryPage(const QString& category);
    QCoro::Task<> openBuildingInfo();
    void openLayoutEditor();
    // Shows the warning while the unlock password is the installation's default.
    QCoro::Task<> checkUnlockPassword();

    AppContext& context_;
    bool hasController_ = false;
    bool disconnected_ = true;
    // A controller and its login are stored.
    bool configured_ = false;
    bool checkingPassword_ = false;
    QHash<QString, ZelvoTextButton*> entries_;
    QList<QWidget*> connectedDividers_;
    QLabel* reason_ = nullptr;
    QLabel* passwordWarning_ = nullptr;
    QWidget* disconnectedIcon_ = nullptr;
    QWidget* infoButton_ = nullptr;
};

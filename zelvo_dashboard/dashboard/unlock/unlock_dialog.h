#pragma once

#include "dialogs/modal_overlay.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSize>

class AppContext;
class QWidget;

// The unlock password's dialog over the dashboard. The stored password
// replaces the dashboard by the settings hub; anything else only closes it.
class UnlockDialog : public QObject {
    Q_OBJECT
public:
    static constexpr QSize size{400, 100};

    // Opens over the widget, which also owns it.
    UnlockDialog(AppContext& access, QWidget* over);

    // With an empty field; nothing when it is open already.
    void open();
    // Compares the typed password with the stored one; on a match the
    // settings hub takes the dashboard's place.
    QCoro::Task<> unlock();

    const std::shared_ptr<StateCell<QString>>& password() const { return password_; }
    ModalOverlay* dialog() const { return dialog_; }

private:
    AppContext& access_;
    QWidget* over_;
    std::shared_ptr<StateCell<QString>> password_;
    QPointer<ModalOverlay> dialog_;
    bool unlocking_ = false;
};

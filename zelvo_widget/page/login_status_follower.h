#pragma once

#include "state/state_cell.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Follows the login status of the controller in use, which can be replaced
// at any time: calls back on every change of the cell of the controller
// that was there at the last look.
class LoginStatusFollower : public QObject {
    Q_OBJECT
public:
    LoginStatusFollower(std::function<void()> changed, QObject* parent);

    // The cell of the controller in use now, watched from here on; nothing
    // without a controller.
    std::shared_ptr<StateCell<QString>> follow();

private:
    std::function<void()> changed_;
    std::weak_ptr<StateCell<QString>> status_;
    QMetaObject::Connection watch_;
};

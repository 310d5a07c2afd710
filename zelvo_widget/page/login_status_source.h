#pragma once

#include "state/state_cell.h"

#include <QString>

#include <functional>
#include <memory>

// Where pages find the login-status cell of the controller in use ("login"
// while logged in): the current controller of the global state. Nothing
// means there is no current controller.
class LoginStatusSource {
public:
    using Source = std::function<std::shared_ptr<StateCell<QString>>()>;

    // Replaces where the cell comes from; an empty source restores the
    // current controller's.
    static void set(Source source);
    static std::shared_ptr<StateCell<QString>> current();

    static constexpr QLatin1StringView loggedIn{"login"};
};

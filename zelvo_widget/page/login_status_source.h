#pragma once

#include "state/state_cell.h"

#include <QString>

#include <functional>
#include <memory>

// Where pages find the login-status cell of the controller in use ("login"
// while logged in), as the program sets it once at start. Nothing means
// there is no controller in use.
class LoginStatusSource {
public:
    using Source = std::function<std::shared_ptr<StateCell<QString>>()>;

    // Replaces where the cell comes from; an empty source has none.
    static void set(Source source);
    static std::shared_ptr<StateCell<QString>> current();

    static constexpr QLatin1StringView loggedIn{"login"};
};

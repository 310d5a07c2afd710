#pragma once

#include <QString>

#include <optional>

class AppContext;

// The login stored for the selected controller. A PC with one is a
// configured display: it never opens its settings without the unlock
// password.
struct StoredLogin {
    QString user;
    QString passwd;

    static std::optional<StoredLogin> of(const AppContext& access);
};

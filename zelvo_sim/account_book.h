#pragma once

#include "state/json.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The controller's user accounts: password, account class and functions.
// Stored in the state directory as "accounts.json":
// {"demo": {"passwd": "demo", "class": "Admin", "functions": {"energy_graph": true}}, …}
class AccountBook {
public:
    struct Account {
        QString passwd;
        QString accountClass;
        Json functions = Json::object();
    };

    // The demo users: "demo" (Admin, energy graph) and "guest" (neither).
    static AccountBook demo();
    // Entries that are not objects with a text "passwd" are left out.
    static AccountBook fromJson(const Json& document);
    Json toJson() const;

    // "NAME:PASSWD[:CLASS]", with the energy graph; nothing for other text.
    static std::optional<std::pair<QString, Account>> parseUser(const QString& text);

    void set(const QString& name, Account account);
    const Account* find(const QString& name) const;
    bool isEmpty() const { return m_accounts.empty(); }

    // "OK", "wrong_passwd" or "no_acname".
    QString check(const QString& name, const QString& passwd) const;

private:
    std::vector<std::pair<QString, Account>> m_accounts;
};

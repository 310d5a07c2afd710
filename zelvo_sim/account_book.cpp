/*
 * Keeps accounts in a list in the order they were added. Every entry goes in through set(), which
 * replaces an account of the same name, so a name occurs once; find() searches the list and
 * check() builds on it. fromJson() and toJson() translate between the list and the stored
 * document.
 */
#include "account_book.h"

#include <QStringList>

AccountBook AccountBook::demo() {
    AccountBook book;
    book.set(QStringLiteral("demo"), Account{QStringLiteral("demo"), QStringLiteral("Admin"),
                                             Json{{"energy_graph", true}}});
    book.set(QStringLiteral("guest"), Account{QStringLiteral("guest"), QStringLiteral("User"),
                                              Json{{"energy_graph", false}}});
    return book;
}

AccountBook AccountBook::fromJson(const Json& document) {
    AccountBook book;
    if (!document.is_object()) {
        return book;
    }
    for (const auto& [name, entry] : document.items()) {
        const std::optional<QString> passwd = JsonValue::text(entry, "passwd");
        if (!passwd) {
            continue;
        }
        // Only the password is required: a missing class becomes an empty text, and missing
        // functions an empty object.
        Account account{*passwd, JsonValue::text(entry, "class").value_or(QString()),
                        Json::object()};
        const auto functions = entry.find("functions");
        if (functions != entry.end() && functions->is_object()) {
            account.functions = *functions;
        }
        book.set(JsonValue::fromStd(name), std::move(account));
    }
    return book;
}

Json AccountBook::toJson() const {
    Json document = Json::object();
    for (const auto& [name, account] : m_accounts) {
        document[JsonValue::toStd(name)] = Json{{"passwd", JsonValue::toStd(account.passwd)},
                                                {"class", JsonValue::toStd(account.accountClass)},
                                                {"functions", account.functions}};
    }
    return document;
}

std::optional<std::pair<QString, AccountBook::Account>>
AccountBook::parseUser(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    // "kiosk:pw" gives an Admin and "kiosk:pw:User" a User; "kiosk" and "a:b:c:d" are refused, so
    // a password cannot contain a colon. An empty password, as in "kiosk:", is accepted.
    if (parts.size() < 2 || parts.size() > 3 || parts.at(0).isEmpty()) {
        return std::nullopt;
    }
    const QString accountClass = parts.size() == 3 ? parts.at(2) : QStringLiteral("Admin");
    return std::make_pair(parts.at(0),
                          Account{parts.at(1), accountClass, Json{{"energy_graph", true}}});
}

void AccountBook::set(const QString& name, Account account) {
    for (auto& entry : m_accounts) {
        // Names are compared with case, and a replaced account keeps its place in the list.
        if (entry.first == name) {
            entry.second = std::move(account);
            return;
        }
    }
    m_accounts.emplace_back(name, std::move(account));
}

// The pointer leads into the vector, so it must not be kept across a set(), which may move the
// entries.
const AccountBook::Account* AccountBook::find(const QString& name) const {
    for (const auto& entry : m_accounts) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

QString AccountBook::check(const QString& name, const QString& passwd) const {
    const Account* account = find(name);
    if (account == nullptr) {
        return QStringLiteral("no_acname");
    }
    return account->passwd == passwd ? QStringLiteral("OK") : QStringLiteral("wrong_passwd");
}

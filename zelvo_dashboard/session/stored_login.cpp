/*
 * Reads the login from the selected controller's record in the local settings, and yields one only
 * when both texts can be read from it.
 */
#include "session/stored_login.h"

#include "app/app_context.h"

std::optional<StoredLogin> StoredLogin::of(const AppContext& access) {
    const std::optional<Json> record = access.localSettings().selectedControllerInfo();
    if (!record) {
        return std::nullopt;
    }
    const auto user = JsonValue::text(*record, "user");
    const auto passwd = JsonValue::text(*record, "passwd");
    if (!user || !passwd) {
        return std::nullopt;
    }
    return StoredLogin{*user, *passwd};
}

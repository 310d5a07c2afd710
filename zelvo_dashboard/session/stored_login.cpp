/*
 * Looks up the user name and password kept for the selected controller, yielding nothing unless
 * the record exists and both texts are in it.
 */
#include "session/stored_login.h"

#include "state/global_access.h"

std::optional<StoredLogin> StoredLogin::of(const GlobalAccess& access) {
    const std::optional<Json> record = access.selectedControllerInfo();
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

/*
 * Keeps one program-wide function and calls it afresh on each lookup, so the answer can change
 * without another set.
 */
#include "page/login_status_source.h"

namespace {

LoginStatusSource::Source& installed() {
    static LoginStatusSource::Source source;
    return source;
}

} // namespace

void LoginStatusSource::set(Source source) {
    installed() = std::move(source);
}

std::shared_ptr<StateCell<QString>> LoginStatusSource::current() {
    const Source& source = installed();
    return source ? source() : nullptr;
}

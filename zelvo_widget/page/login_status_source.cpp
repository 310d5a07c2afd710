#include "page/login_status_source.h"

#include "state/global_access.h"
#include "session/zelvo_controller.h"

namespace {

LoginStatusSource::Source& installed() {
    static LoginStatusSource::Source source;
    return source;
}

std::shared_ptr<StateCell<QString>> currentControllers() {
    const std::shared_ptr<ZelvoController> controller = GlobalAccess::rsys().current();
    return controller ? controller->loginStatus() : nullptr;
}

} // namespace

void LoginStatusSource::set(Source source) {
    installed() = std::move(source);
}

std::shared_ptr<StateCell<QString>> LoginStatusSource::current() {
    const Source& source = installed();
    return source ? source() : currentControllers();
}

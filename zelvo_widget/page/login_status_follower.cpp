/*
 * Keeps one watch on the status cell in use and moves it when follow finds that the source returns
 * another cell.
 */
#include "page/login_status_follower.h"

#include "page/login_status_source.h"

LoginStatusFollower::LoginStatusFollower(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {}

std::shared_ptr<StateCell<QString>> LoginStatusFollower::follow() {
    auto current = LoginStatusSource::current();
    // An unchanged cell keeps its watch, so repeated calls don't add up callbacks.
    if (current == status_.lock()) {
        return current;
    }
    disconnect(watch_);
    status_ = current;
    if (current) {
        watch_ = current->watch(this, [this] { changed_(); });
    }
    return current;
}

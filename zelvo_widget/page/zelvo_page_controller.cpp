/*
 * Keeps the stacked pages in guarded pointers and publishes the topmost living one through a cell
 * that host pages watch. Removals publish first and delete afterwards, so watchers can learn the
 * new top while the removed pages still exist.
 */
#include "page/zelvo_page_controller.h"

#include "page/zelvo_page.h"

ZelvoPageController::ZelvoPageController() : notifier_(PageCell::of(QPointer<ZelvoPage>())) {}

ZelvoPageController& ZelvoPageController::instance() {
    // Allocated and not deleted, so no destructor runs on it at process exit.
    static ZelvoPageController* controller = new ZelvoPageController;
    return *controller;
}

void ZelvoPageController::push(ZelvoPage* page) {
    if (!page) {
        return;
    }
    pages_.append(page);
    publishTop();
}

void ZelvoPageController::pop() {
    // Pages deleted with their host leave gaps; they are not what a pop removes.
    pages_.removeIf([](const QPointer<ZelvoPage>& page) { return page.isNull(); });
    if (pages_.isEmpty()) {
        return;
    }
    const QPointer<ZelvoPage> removed = pages_.takeLast();
    publishTop();
    if (removed) {
        removed->deleteLater();
    }
}

void ZelvoPageController::clearPageStack() {
    const QList<QPointer<ZelvoPage>> removed = std::exchange(pages_, {});
    publishTop();
    for (const QPointer<ZelvoPage>& page : removed) {
        if (page) {
            page->deleteLater();
        }
    }
}

QList<ZelvoPage*> ZelvoPageController::pages() const {
    QList<ZelvoPage*> result;
    for (const QPointer<ZelvoPage>& page : pages_) {
        if (page) {
            result.append(page);
        }
    }
    return result;
}

ZelvoPage* ZelvoPageController::top() const {
    // Searches downwards past pages that were deleted elsewhere: with A, B and a deleted C, B is
    // the top.
    for (auto it = pages_.crbegin(); it != pages_.crend(); ++it) {
        if (*it) {
            return *it;
        }
    }
    return nullptr;
}

void ZelvoPageController::publishTop() {
    notifier_->set(QPointer<ZelvoPage>(top()));
}

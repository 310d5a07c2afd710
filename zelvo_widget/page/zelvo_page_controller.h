#pragma once

#include "state/state_cell.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class ZelvoPage;

// The page stack: the pages shown in the stack area of the host pages, bottom
// to top. The stack owns its pages and deletes the ones it removes. One
// instance per process, created at first use.
class ZelvoPageController : public QObject {
    Q_OBJECT
public:
    using PageCell = StateCell<QPointer<ZelvoPage>>;

    static ZelvoPageController& instance();

    void push(ZelvoPage* page);
    void pop();
    void clearPageStack();

    QList<ZelvoPage*> pages() const;
    ZelvoPage* top() const;
    // The top page, or nothing; host pages watch it.
    const std::shared_ptr<PageCell>& notifier() const { return notifier_; }

    static void pushPage(ZelvoPage* page) { instance().push(page); }
    static void popPage() { instance().pop(); }
    static void clearPages() { instance().clearPageStack(); }
    static const std::shared_ptr<PageCell>& pageCell() { return instance().notifier(); }

private:
    ZelvoPageController();
    void publishTop();

    QList<QPointer<ZelvoPage>> pages_;
    std::shared_ptr<PageCell> notifier_;
};

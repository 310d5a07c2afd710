#include "settings/parts/editor_save.h"

#include "dialogs/zelvo_dialog.h"
#include "page/zelvo_page.h"
#include "page/zelvo_page_controller.h"
#include "session/zelvo_controller.h"
#include "settings/settings_document.h"
#include "state/global_access.h"

#include <QPointer>

QString EditorSave::storedName(const QString& suffix) {
    const auto controller = GlobalAccess::rsys().current();
    return (controller ? controller->loginName() : QString()) + suffix;
}

QCoro::Task<bool> EditorSave::run(ZelvoPage* page, QString suffix, QString cellName, Json document,
                                  QString failKey) {
    const QPointer<ZelvoPage> self(page);
    page->showWaitingScreen();
    const bool saved = co_await SettingsDocument::save(GlobalAccess::rsys(), storedName(suffix),
                                                       std::move(cellName), std::move(document));
    if (!self) {
        co_return saved;
    }
    self->closeWaitingScreen();
    co_await ZelvoDialog::message(self, saved ? QStringLiteral("succeed") : failKey);
    // Only the page that saved leaves, and only if it is still shown.
    if (saved && self && ZelvoPageController::instance().top() == self) {
        ZelvoPageController::popPage();
    }
    co_return saved;
}

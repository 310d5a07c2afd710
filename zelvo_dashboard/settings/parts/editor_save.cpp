/*
 * Saves an editor's document under the waiting screen, reports the outcome in a dialog and hands
 * the result to the awaiting caller.
 */
#include "settings/parts/editor_save.h"

#include "app/app_context.h"
#include "dialogs/zelvo_dialog.h"
#include "page/zelvo_page.h"
#include "page/zelvo_page_controller.h"

#include <QPointer>

QCoro::Task<bool> EditorSave::run(AppContext& context, ZelvoPage* page, UserDocument stored,
                                  Json document, QString failKey) {
    // The page may be destroyed during either co_await, so it is reached through a QPointer and
    // checked again after each.
    const QPointer<ZelvoPage> self(page);
    page->showWaitingScreen();
    const bool saved = co_await UserDocuments::save(context, stored, std::move(document));
    if (!self) {
        co_return saved;
    }
    // The waiting screen goes before the message, so that it does not cover it.
    self->closeWaitingScreen();
    co_await ZelvoDialog::message(self, saved ? QStringLiteral("succeed") : failKey);
    // Only the page that saved leaves, and only if it is still shown.
    if (saved && self && ZelvoPageController::instance().top() == self) {
        ZelvoPageController::popPage();
    }
    co_return saved;
}

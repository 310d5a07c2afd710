/*
 * Builds the names under which user documents are stored and saves them through the controller in
 * use. A login "hall" with the building document gives "hall_db_info.json".
 */
#include "session/user_documents.h"

#include "app/app_context.h"
#include "session/zelvo_controller.h"

namespace UserDocuments {

QString storedName(const QString& loginName, const UserDocument& document) {
    return loginName + document.suffix;
}

QString storedName(const AppContext& access, const UserDocument& document) {
    const std::shared_ptr<ZelvoController> controller = access.current();
    return storedName(controller ? controller->loginName() : QString(), document);
}

QCoro::Task<bool> save(AppContext& access, UserDocument document, Json value, Publish publish) {
    const std::shared_ptr<ZelvoController> controller = access.current();
    if (!controller) {
        co_return false;
    }
    // The local shared pointer keeps the controller alive during the wait. The value is moved into
    // the cell only afterwards, because the request is given it too.
    const bool saved = co_await controller->api().saveJsonFile(
        storedName(controller->loginName(), document), value);
    if (saved && publish == Publish::Yes) {
        access.cells().publish(document.cell, std::move(value));
    }
    co_return saved;
}

} // namespace UserDocuments

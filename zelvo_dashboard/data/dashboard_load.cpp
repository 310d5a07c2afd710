#include "data/dashboard_load.h"

#include "app/app_context.h"
#include "data/dashboard_data.h"
#include "session/user_documents.h"
#include "session/zelvo_controller.h"
#include "state/cell_names.h"

namespace DashboardLoad {

QCoro::Task<bool> run(AppContext& access, QString loginName, std::function<bool()> stillWanted) {
    const std::shared_ptr<ZelvoController> controller = access.current();
    if (!controller) {
        co_return false;
    }
    for (const UserDocument& certificate : UserDocuments::certificates) {
        const std::optional<QString> image =
            co_await controller->api().loadImage(UserDocuments::storedName(loginName, certificate));
        if (image && !image->isEmpty()) {
            access.cells().publishText(certificate.cell, *image);
        }
    }
    if (const std::optional<QString> logo = co_await controller->api().loadImage(
            UserDocuments::storedName(loginName, UserDocuments::logo))) {
        access.cells().publishText(UserDocuments::logo.cell, *logo);
    }
    const qint64 oldest = (co_await controller->api().getOldestEnergy()).value_or(0);
    access.cells().publishValue(QString(CellName::oldestEnergy), oldest);
    if (!stillWanted()) {
        co_return false;
    }
    co_await DashboardData::getWaterData(access);
    co_await DashboardData::getEnergyData(access);
    co_await DashboardData::getIaq(access);
    access.cells().publish(CellName::controllerInfo,
                           co_await controller->api().getControllerInfo());
    co_return true;
}

} // namespace DashboardLoad

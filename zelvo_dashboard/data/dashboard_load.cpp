/*
 * Fills the dashboard's cells in two batches of requests. The first holds the images and the
 * oldest energy date; the second, sent only if the caller still wants it, holds the data sets, the
 * rooms and the controller's description. The local controller pointer keeps the API reference
 * valid across every wait.
 */
#include "data/dashboard_load.h"

#include "app/app_context.h"
#include "data/dashboard_data.h"
#include "session/user_documents.h"
#include "session/zelvo_controller.h"
#include "state/cell_names.h"

#include <vector>

namespace DashboardLoad {

QCoro::Task<bool> run(AppContext& access, QString loginName, std::function<bool()> stillWanted) {
    const std::shared_ptr<ZelvoController> controller = access.current();
    if (!controller) {
        co_return false;
    }
    // Each batch goes out at once, in the order the controller has always
    // seen it: every reply finds its own request, so nothing waits for the
    // request before it to be answered.
    ControllerApi& api = controller->api();
    std::vector<QCoro::Task<std::optional<QString>>> certificates;
    for (const UserDocument& certificate : UserDocuments::certificates) {
        certificates.push_back(api.loadImage(UserDocuments::storedName(loginName, certificate)));
    }
    auto logo = api.loadImage(UserDocuments::storedName(loginName, UserDocuments::logo));
    auto oldest = api.getOldestEnergy();
    // The index ties each reply to its cell: the tasks were pushed in the order of
    // UserDocuments::certificates.
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        const std::optional<QString> image = co_await certificates[i];
        // A missing or empty certificate publishes nothing, so its cell keeps an earlier image.
        // The logo below differs: an empty text is published too.
        if (image && !image->isEmpty()) {
            access.cells().publishText(UserDocuments::certificates[i].cell, *image);
        }
    }
    if (const std::optional<QString> image = co_await logo) {
        access.cells().publishText(UserDocuments::logo.cell, *image);
    }
    // No answer is published as 0, so the cell exists afterwards in either case.
    access.cells().publishValue(QString(CellName::oldestEnergy), (co_await oldest).value_or(0));
    // What was published above stays in its cells even when the load ends here.
    if (!stillWanted()) {
        co_return false;
    }
    auto water = DashboardData::getWaterData(access);
    auto energy = DashboardData::getEnergyData(access);
    auto airQuality = DashboardData::getIaq(access);
    auto info = api.getControllerInfo();
    co_await water;
    co_await energy;
    co_await airQuality;
    access.cells().publish(CellName::controllerInfo, co_await info);
    co_return true;
}

} // namespace DashboardLoad

/*
 * Turns the rows of the data set table into controller requests, and the replies into published
 * cells. load() picks the rows of one source, computes the windows once, starts a fetch() for each
 * row and publishes when the last reply is in; fetch() chooses the API call that fits the row's
 * request kind. getEnergyData() and getWaterData() are load() with a fixed source, while getIaq()
 * makes one request of its own. Without a current controller nothing is published, so the cells
 * keep what they held.
 */
#include "data/dashboard_data.h"

#include "app/app_context.h"
#include "session/zelvo_controller.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"

#include <utility>
#include <vector>

namespace DashboardData {

using DataSetTable::DataSet;
using DataSetTable::Request;

QCoro::Task<Json> fetch(std::shared_ptr<ZelvoController> controller, DataSet set,
                        PeriodWindows::Windows windows, QStringList points) {
    if (!controller) {
        co_return Json::object();
    }
    ControllerApi& api = controller->api();
    // hours() gives nothing for a period of days, so the window's shape and the request kind must
    // both fit before a call is made. Hours24 with Hourly goes out here; Days7 with Daily falls
    // through to the next test.
    if (const auto hours = windows.hours(set.period); hours && set.request == Request::Hourly) {
        co_return co_await api.get24hEnergyData(hours->date.year(), hours->date.month(),
                                                hours->date.day(), hours->hour, points);
    }
    const auto days = windows.days(set.period);
    if (days && set.request == Request::Daily) {
        co_return co_await api.getMonthlyEnergyData(days->from.year(), days->from.month(),
                                                    days->from.day(), days->to.year(),
                                                    days->to.month(), days->to.day(), points);
    }
    // A monthly window ends with a month, so the end day is sent as 1 whatever day the window's
    // end holds.
    if (days && set.request == Request::Monthly) {
        co_return co_await api.getYearlyEnergyData(days->from.year(), days->from.month(),
                                                   days->from.day(), days->to.year(),
                                                   days->to.month(), 1, points);
    }
    // A period of the other shape; the table's check rules it out.
    co_return Json::object();
}

QCoro::Task<> load(AppContext& access, DataSetTable::Source source) {
    const auto document =
        SettingsDocument::fromCell(access.cells(), DataSetTable::document(source));
    const auto controller = access.current();
    if (!document || !controller) {
        co_return;
    }
    // The clock is read once for all rows, so a window and its previous one cannot be computed
    // from different times.
    const PeriodWindows::Windows windows =
        PeriodWindows::at(access.cells().dateTimeInfo()->value(), document->number("eui_period"));
    // The requests go out together; the sets are published together.
    std::vector<std::pair<QLatin1StringView, QCoro::Task<Json>>> requests;
    for (const DataSet& set : DataSetTable::rows) {
        if (set.source == source) {
            // fetch() takes its arguments by value because it runs on after this loop turn; its
            // own controller pointer keeps the API reference valid until the reply.
            requests.emplace_back(set.cell,
                                  fetch(controller, set, windows, document->list(set.meters)));
        }
    }
    std::vector<std::pair<QLatin1StringView, Json>> sets;
    for (auto& [name, request] : requests) {
        sets.emplace_back(name, co_await request);
    }
    for (auto& [name, series] : sets) {
        access.cells().publish(name, std::move(series));
    }
}

QCoro::Task<> getEnergyData(AppContext& access) {
    return load(access, DataSetTable::Energy);
}

QCoro::Task<> getWaterData(AppContext& access) {
    return load(access, DataSetTable::Water);
}

QCoro::Task<> getIaq(AppContext& access) {
    const auto controller = access.current();
    if (!controller) {
        co_return;
    }
    const QStringList rooms = co_await controller->api().loadRoomIaqData();
    access.cells().publishValue(CellName::airQualityRooms, rooms);
}

} // namespace DashboardData

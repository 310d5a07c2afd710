#include "data/dashboard_data.h"

#include "state/cell_names.h"
#include "state/global_access.h"
#include "settings/settings_document.h"
#include "session/zelvo_controller.h"

#include <utility>
#include <vector>

namespace DashboardData {
namespace {

void publishAll(GlobalAccess& access, std::vector<std::pair<QString, Json>>& sets) {
    for (auto& [name, series] : sets) {
        access.publish(name, std::move(series));
    }
}

} // namespace

QCoro::Task<Json> hourly(std::shared_ptr<ZelvoController> controller, PeriodWindows::Hours window,
                         QStringList points) {
    co_return co_await controller->api().get24hEnergyData(window.date.year(), window.date.month(),
                                                          window.date.day(), window.hour, points);
}

QCoro::Task<Json> daily(std::shared_ptr<ZelvoController> controller, PeriodWindows::Days window,
                        QStringList points) {
    co_return co_await controller->api().getMonthlyEnergyData(
        window.from.year(), window.from.month(), window.from.day(), window.to.year(),
        window.to.month(), window.to.day(), points);
}

QCoro::Task<Json> monthly(std::shared_ptr<ZelvoController> controller, PeriodWindows::Days window,
                          QStringList points) {
    co_return co_await controller->api().getYearlyEnergyData(
        window.from.year(), window.from.month(), window.from.day(), window.to.year(),
        window.to.month(), 1, points);
}

QCoro::Task<> getEnergyData(GlobalAccess& access) {
    const auto document = SettingsDocument::fromCell(access, CellName::energySettings);
    const auto controller = access.current();
    if (!document || !controller) {
        co_return;
    }
    const QStringList meters = document->list("meter");
    const QDateTime now = access.dateTimeInfo()->value();
    const PeriodWindows::Windows w = PeriodWindows::at(now);
    std::vector<std::pair<QString, Json>> sets;
    sets.emplace_back(CellName::eui12mState,
                      co_await monthly(controller,
                                       PeriodWindows::eui(now, document->number("eui_period")),
                                       meters));
    sets.emplace_back(CellName::energy24hState, co_await hourly(controller, w.hours24, meters));
    sets.emplace_back(CellName::energy24hPrevState,
                      co_await hourly(controller, w.hours24Prev, meters));
    sets.emplace_back(CellName::energy7dState, co_await daily(controller, w.days7, meters));
    sets.emplace_back(CellName::energy7dPrevState, co_await daily(controller, w.days7Prev, meters));
    sets.emplace_back(CellName::energy30dState, co_await daily(controller, w.days30, meters));
    sets.emplace_back(CellName::energy30dPrevState,
                      co_await daily(controller, w.days30Prev, meters));
    sets.emplace_back(CellName::energy12mState, co_await monthly(controller, w.months12, meters));
    sets.emplace_back(CellName::energy12mPrevState,
                      co_await monthly(controller, w.months12Prev, meters));
    publishAll(access, sets);
}

QCoro::Task<> getWaterData(GlobalAccess& access) {
    const auto document = SettingsDocument::fromCell(access, CellName::waterSettings);
    const auto controller = access.current();
    if (!document || !controller) {
        co_return;
    }
    const QStringList consumption = document->list("wc_meter");
    const QStringList recycled = document->list("wr_meter");
    const PeriodWindows::Windows w = PeriodWindows::at(access.dateTimeInfo()->value());
    std::vector<std::pair<QString, Json>> sets;
    sets.emplace_back(CellName::wc24h, co_await hourly(controller, w.hours24, consumption));
    sets.emplace_back(CellName::wr24h, co_await hourly(controller, w.hours24, recycled));
    sets.emplace_back(CellName::prevWc24h, co_await hourly(controller, w.hours24Prev, consumption));
    sets.emplace_back(CellName::prevWr24h, co_await hourly(controller, w.hours24Prev, recycled));
    sets.emplace_back(CellName::wc7d, co_await daily(controller, w.days7, consumption));
    sets.emplace_back(CellName::wr7d, co_await daily(controller, w.days7, recycled));
    sets.emplace_back(CellName::prevWc7d, co_await daily(controller, w.days7Prev, consumption));
    sets.emplace_back(CellName::prevWr7d, co_await daily(controller, w.days7Prev, recycled));
    sets.emplace_back(CellName::wc30d, co_await daily(controller, w.days30, consumption));
    sets.emplace_back(CellName::wr30d, co_await daily(controller, w.days30, recycled));
    sets.emplace_back(CellName::prevWc30d, co_await daily(controller, w.days30Prev, consumption));
    sets.emplace_back(CellName::prevWr30d, co_await daily(controller, w.days30Prev, recycled));
    sets.emplace_back(CellName::wc12m, co_await monthly(controller, w.months12, consumption));
    sets.emplace_back(CellName::wr12m, co_await monthly(controller, w.months12, recycled));
    sets.emplace_back(CellName::prevWc12m,
                      co_await monthly(controller, w.months12Prev, consumption));
    sets.emplace_back(CellName::prevWr12m, co_await monthly(controller, w.months12Prev, recycled));
    publishAll(access, sets);
}

QCoro::Task<> getIaq(GlobalAccess& access) {
    const auto controller = access.current();
    if (!controller) {
        co_return;
    }
    const QStringList rooms = co_await controller->api().loadRoomIaqData();
    access.setProvider(CellName::hwbIaq, StateCell<QStringList>::of(rooms));
}

} // namespace DashboardData

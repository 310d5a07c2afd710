#pragma once

#include "state/json.h"
#include "data/period_windows.h"

#include <QCoro/QCoroTask>
#include <QStringList>

class GlobalAccess;
class ZelvoController;

// Loads the period data sets of the energy and water tiles and the list of
// air-quality rooms from the current controller, and publishes each set as a
// named cell once all of its operation's replies are in. The global state
// outlives every load, so nothing else is held across a wait.
namespace DashboardData {

QCoro::Task<> getEnergyData(GlobalAccess& access);
QCoro::Task<> getWaterData(GlobalAccess& access);
QCoro::Task<> getIaq(GlobalAccess& access);

QCoro::Task<Json> hourly(std::shared_ptr<ZelvoController> controller, PeriodWindows::Hours window,
                         QStringList points);
QCoro::Task<Json> daily(std::shared_ptr<ZelvoController> controller, PeriodWindows::Days window,
                        QStringList points);
QCoro::Task<Json> monthly(std::shared_ptr<ZelvoController> controller, PeriodWindows::Days window,
                          QStringList points);

} // namespace DashboardData

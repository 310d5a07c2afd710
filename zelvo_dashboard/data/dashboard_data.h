#pragma once

#include "data/data_set_table.h"

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

class AppContext;
class ZelvoController;

// Loads the period data sets of the energy and water tiles (the rows of
// DataSetTable) and the list of air-quality rooms from the current
// controller, and publishes each set as a named cell once all of its
// operation's replies are in. The context outlives every load, so
// nothing else is held across a wait.
namespace DashboardData {

QCoro::Task<> getEnergyData(AppContext& access);
QCoro::Task<> getWaterData(AppContext& access);
QCoro::Task<> getIaq(AppContext& access);

// Requests one data set's window for the meters; an empty map when the
// request fails.
QCoro::Task<Json> fetch(std::shared_ptr<ZelvoController> controller, DataSetTable::DataSet set,
                        PeriodWindows::Windows windows, QStringList meters);

// Requests and publishes every row of one source.
QCoro::Task<> load(AppContext& access, DataSetTable::Source source);

} // namespace DashboardData

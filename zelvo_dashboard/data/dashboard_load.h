#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class AppContext;

// Everything the dashboard shows at once after a login, from the controller
// in use: the certificates and the owner's logo, the oldest energy date, the
// water and energy data sets, the air-quality rooms and the controller's
// description, each published into its cell. Runs after the start-up's
// login and after a configured display's later first login.
namespace DashboardLoad {

// stillWanted is asked after the images: false ends the load there. True
// when the load ran to its end.
QCoro::Task<bool> run(AppContext& access, QString loginName, std::function<bool()> stillWanted);

} // namespace DashboardLoad

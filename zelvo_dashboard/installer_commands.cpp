#include "installer_commands.h"

#include "state/cell_names.h"
#include "session/command_handler.h"
#include "data/dashboard_data.h"
#include "link/find_controller.h"
#include "state/global_access.h"
#include "state/lib_extension.h"
#include "link/qrc_file_reader.h"
#include "session/session_timings.h"
#include "session/zelvo_controller.h"

#include <QFile>

#include <array>

namespace {

QString text(const Json& record, const char* key) {
    return JsonValue::text(record, key).value_or(QString());
}

// Sums every number of a period series, whatever its shape.
double total(const Json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    double sum = 0;
    if (value.is_structured()) {
        for (const Json& item : value) {
            sum += total(item);
        }
    }
    return sum;
}

} // namespace

InstallerCommands::InstallerCommands(GlobalAccess& access, QTextStream& out, QTextStream& err)
    : access_(access), out_(out), err_(err) {}

QCoro::Task<int> InstallerCommands::discover() {
    co_await access_.load();
    FindController finder(access_.getTargetModels());
    const Json found = co_await finder.getList(SessionTimings::controllerList());
    for (const auto& [mac, record] : found.items()) {
        out_ << text(record, "macaddr") << '\t' << text(record, "ipaddr") << '\t'
             << text(record, "model") << '\t' << text(record, "version") << '\t'
             << text(record, "name") << '\n';
    }
    if (found.empty()) {
        err_ << "No controller answered.\n";
    }
    co_return Ready;
}

QCoro::Task<std::optional<Json>> InstallerCommands::recordFor(QString qrcFile, QString mac) {
    if (!qrcFile.isEmpty()) {
        QFile file(qrcFile);
        if (!file.open(QIODevice::ReadOnly) || file.size() > QrcFileReader::maxFileBytes) {
            err_ << "Cannot read " << qrcFile << '\n';
            co_return std::nullopt;
        }
        const auto record = QrcFileReader(access_.getTargetModels()).decode(file.readAll());
        if (!record || record->is_null()) {
            err_ << qrcFile << " is not a registration file of a supported controller.\n";
            co_return std::nullopt;
        }
        co_return record;
    }
    FindController finder(access_.getTargetModels());
    const Json found = co_await finder.getList(SessionTimings::controllerList());
    const auto record = found.find(JsonValue::toStd(mac));
    if (record == found.end()) {
        err_ << "No supported controller with MAC address " << mac << " answered.\n";
        co_return std::nullopt;
    }
    co_return *record;
}

QCoro::Task<int> InstallerCommands::provision(QString qrcFile, QString mac, QString user,
                                              QString password) {
    if (qrcFile.isEmpty() == mac.isEmpty() || user.isEmpty()) {
        err_ << "provision needs --user and one of --qrc or --mac.\n";
        co_return Usage;
    }
    co_await access_.load();
    const auto record = co_await recordFor(qrcFile, mac);
    if (!record) {
        co_return Usage;
    }
    co_await access_.updateControllerInfo(*record);
    // A record that changed nothing is not selected by the merge; select it anyway.
    co_await access_.localSettings().setCurrentController(text(*record, "macaddr"));
    co_await access_.updateLoginInfo(user, password);
    Json shown = access_.selectedControllerInfo().value_or(Json::object());
    shown.erase("passwd");
    out_ << JsonText::dumpText(shown) << '\n';
    co_return Ready;
}

QCoro::Task<int> InstallerCommands::check(bool withData) {
    co_await access_.load();
    const auto record = access_.selectedControllerInfo();
    if (!record ||
        !access_.createController(std::make_shared<CommandHandler>(text(*record, "user")))) {
        err_ << "No controller is stored; run provision first.\n";
        co_return Usage;
    }
    const std::shared_ptr<ZelvoController> controller = access_.current();
    const bool ready = co_await controller->login(text(*record, "user"), text(*record, "passwd"));
    if (!ready) {
        out_ << "Logged out: " << access_.logoutReason()->value() << '\n';
        co_return LoggedOut;
    }
    const ZelvoControllerIdentity& identity = controller->identity();
    out_ << "Controller: " << identity.name << " (" << identity.model << ' ' << identity.version
         << ", " << identity.macaddr << ", "
         << (controller->activeConnection() == nullptr ? QStringLiteral("no connection")
             : controller->activeConnection()->kind() == ZelvoWs::Kind::Local
                 ? QStringLiteral("local")
                 : QStringLiteral("cloud"))
         << ")\n";
    out_ << "Account class: " << controller->accountClass() << '\n';
    const std::array<QLatin1StringView, 5> documents{
        CellName::layoutSettings, CellName::buildingSettings, CellName::energySettings,
        CellName::carbonSettings, CellName::waterSettings};
    for (const QLatin1StringView name : documents) {
        out_ << "Document " << name << ": " << (hasProvider(access_, name) ? "found" : "missing")
             << '\n';
    }
    out_ << "Points: " << controller->api().points().pointIdList().size() << '\n';
    if (withData) {
        co_await DashboardData::getWaterData(access_);
        co_await DashboardData::getEnergyData(access_);
        co_await DashboardData::getIaq(access_);
        printDataSets();
    }
    controller->logout();
    co_return Ready;
}

void InstallerCommands::printDataSets() {
    const std::array<QLatin1StringView, 25> sets{CellName::eui12mState,
                                                 CellName::energy24hState,
                                                 CellName::energy24hPrevState,
                                                 CellName::energy7dState,
                                                 CellName::energy7dPrevState,
                                                 CellName::energy30dState,
                                                 CellName::energy30dPrevState,
                                                 CellName::energy12mState,
                                                 CellName::energy12mPrevState,
                                                 CellName::wc24h,
                                                 CellName::wr24h,
                                                 CellName::prevWc24h,
                                                 CellName::prevWr24h,
                                                 CellName::wc7d,
                                                 CellName::wr7d,
                                                 CellName::prevWc7d,
                                                 CellName::prevWr7d,
                                                 CellName::wc30d,
                                                 CellName::wr30d,
                                                 CellName::prevWc30d,
                                                 CellName::prevWr30d,
                                                 CellName::wc12m,
                                                 CellName::wr12m,
                                                 CellName::prevWc12m,
                                                 CellName::prevWr12m};
    for (const QLatin1StringView name : sets) {
        const auto cell = access_.getProvider<JsonSnapshot>(name);
        const Json series = cell && cell->value() ? *cell->value() : Json::object();
        out_ << name << ": " << series.size() << " points, total "
             << QString::number(total(series), 'f', 2) << '\n';
    }
    const auto rooms = access_.getProvider<QStringList>(CellName::hwbIaq);
    out_ << CellName::hwbIaq << ": " << (rooms ? rooms->value().join(QLatin1Char(' ')) : QString())
         << '\n';
}

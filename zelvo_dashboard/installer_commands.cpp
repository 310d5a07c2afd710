/*
 * Carries out the commands given on a terminal or from a script: listing controllers, storing one
 * with its login, storing the unlock password and checking the stored login. Results go to out_
 * and complaints to err_, and each command returns an exit code. What provision() stores is what
 * check() reads back and logs in with. Passwords arrive as an optional, as readPassword() returns
 * it, and are refused before anything is loaded or stored. The commands await load() before they
 * use the context's settings.
 */
#include "installer_commands.h"

#include "app/app_context.h"
#include "data/dashboard_data.h"
#include "link/find_controller.h"
#include "link/qrc_file_reader.h"
#include "session/command_handler.h"
#include "session/zelvo_controller.h"
#include "state/cell_names.h"
#include "state/lib_extension.h"
#include "state/session_timings.h"

#include <QFile>

#include <array>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// A field that is absent or holds no text reads as empty, so callers print an empty column instead
// of failing.
QString text(const Json& record, const char* key) {
    return JsonValue::text(record, key).value_or(QString());
}

// A text from a controller as printed to a terminal: a control character
// (an escape sequence, a carriage return, a line of its own) becomes '?'.
QString printable(QString text) {
    for (QChar& c : text) {
        // The length stays the same: an escape character followed by [2J becomes ?[2J, which a
        // terminal shows as plain text. Tabs count as control characters too.
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char('?');
        }
    }
    return text;
}

// Sums every number of a period series, whatever its shape.
double total(const Json& value) {
    // Iterating an object visits its values, so nesting does not matter: {"a": [1, 2.5], "b": "x"}
    // gives 3.5. Texts, booleans and nulls add 0.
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

// A password is a line of text; more than this is no password.
constexpr qsizetype maxPasswordBytes = 4096;

// Turns a terminal's echo off for its lifetime; other input is left alone.
class EchoOff {
public:
    explicit EchoOff(std::FILE* in) {
#ifdef Q_OS_WIN
        handle_ = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in)));
        // GetConsoleMode fails for a file or a pipe, which is how redirected input is told from a
        // console. It also fills saved_ for the destructor.
        terminal_ = handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &saved_) != 0;
        changed_ = terminal_ && SetConsoleMode(handle_, saved_ & ~DWORD(ENABLE_ECHO_INPUT)) != 0;
#else
        fd_ = ::fileno(in);
        // The settings are changed only if the old ones could be read; otherwise there would be
        // nothing to restore.
        terminal_ = ::isatty(fd_) == 1 && ::tcgetattr(fd_, &saved_) == 0;
        if (terminal_) {
            termios quiet = saved_;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the
            // prompt do not become part of the password.
            changed_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~EchoOff() {
        // Without a change made by the constructor there is no saved state that needs putting
        // back.
        if (!changed_) {
            return;
        }
#ifdef Q_OS_WIN
        SetConsoleMode(handle_, saved_);
#else
        ::tcsetattr(fd_, TCSAFLUSH, &saved_);
#endif
    }
    // A copy would restore the terminal when it is destroyed, while the original still needs the
    // echo off.
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool terminal() const {
        return terminal_;
    }

private:
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD saved_ = 0;
#else
    int fd_ = -1;
    termios saved_{};
#endif
    bool terminal_ = false;
    bool changed_ = false;
};

} // namespace

InstallerCommands::InstallerCommands(AppContext& access, QTextStream& out, QTextStream& err)
    : access_(access), out_(out), err_(err) {}

QCoro::Task<int> InstallerCommands::discover() {
    co_await access_.load();
    FindController finder(access_.getTargetModels(), access_.installation().discoveryAddress);
    const Json found = co_await finder.getList(SessionTimings::controllerList());
    for (const auto& item : found.items()) {
        const Json& record = item.value();
        // Cleaning each field also keeps the table intact: a tab or line end inside a name would
        // otherwise start a new column or row.
        const auto field = [&record](const char* key) { return printable(text(record, key)); };
        out_ << field("macaddr") << '\t' << field("ipaddr") << '\t' << field("model") << '\t'
             << field("version") << '\t' << field("name") << '\n';
    }
    // An empty list is reported on err_ but still returns Ready, so a script must look at the
    // output to tell whether a controller was found.
    if (found.empty()) {
        err_ << "No controller answered.\n";
    }
    co_return Ready;
}

// Gives the controller's record either from a registration file or, when no file is named, from a
// search of the network for the MAC address. Each failure has already been reported when nothing
// is returned, so the caller adds no message.
QCoro::Task<std::optional<Json>> InstallerCommands::recordFor(QString qrcFile, QString mac) {
    if (!qrcFile.isEmpty()) {
        QFile file(qrcFile);
        // The size is tested before readAll(), so a large file given by mistake is not read into
        // memory.
        if (!file.open(QIODevice::ReadOnly) || file.size() > QrcFileReader::maxFileBytes) {
            err_ << "Cannot read " << qrcFile << '\n';
            co_return std::nullopt;
        }
        const auto record = QrcFileReader(access_.getTargetModels()).decode(file.readAll());
        // A decoded JSON null is refused like a failed decoding, because it holds no record to
        // store.
        if (!record || record->is_null()) {
            err_ << qrcFile << " is not a registration file of a supported controller.\n";
            co_return std::nullopt;
        }
        co_return record;
    }
    FindController finder(access_.getTargetModels(), access_.installation().discoveryAddress);
    const Json found = co_await finder.getList(SessionTimings::controllerList());
    // The list is keyed by MAC address and the lookup is exact, so the address must be written as
    // the list has it, letter case and separators included.
    const auto record = found.find(JsonValue::toStd(mac));
    if (record == found.end()) {
        err_ << "No supported controller with MAC address " << mac << " answered.\n";
        co_return std::nullopt;
    }
    co_return *record;
}

// True means the command must stop. Input that ended and an empty line get different messages;
// after false the callers may dereference the password.
bool InstallerCommands::refusesPassword(const char* command,
                                        const std::optional<QString>& password) {
    if (!password) {
        err_ << command
             << " reads the password from standard input, which ended before a password line; "
                "nothing was stored.\n";
        return true;
    }
    if (password->isEmpty()) {
        err_ << command << " refuses an empty password; nothing was stored.\n";
        return true;
    }
    return false;
}

QCoro::Task<int> InstallerCommands::provision(QString qrcFile, QString mac, QString user,
                                              std::optional<QString> password) {
    // Equal emptiness means that both sources were given or neither was; exactly one must be
    // named. With a file and no MAC address the two sides differ and the command goes on.
    if (qrcFile.isEmpty() == mac.isEmpty() || user.isEmpty()) {
        err_ << "provision needs --user and one of --qrc or --mac.\n";
        co_return Usage;
    }
    if (refusesPassword("provision", password)) {
        co_return Usage;
    }
    co_await access_.load();
    const auto record = co_await recordFor(qrcFile, mac);
    if (!record) {
        co_return Usage;
    }
    const bool stored = co_await access_.localSettings().storeController(*record, user, *password);
    if (!stored) {
        err_ << "The controller and its login could not be stored in " << access_.dataDir()
             << ".\n";
        co_return NotStored;
    }
    // Printed from the settings, not from the input, so the installer sees what was stored. The
    // password is erased from this copy only, as the output may end up in a log.
    Json shown = access_.localSettings().selectedControllerInfo().value_or(Json::object());
    shown.erase("passwd");
    out_ << JsonText::dumpText(shown) << '\n';
    co_return Ready;
}

QCoro::Task<int> InstallerCommands::setUnlockPassword(std::optional<QString> password) {
    if (refusesPassword("set-unlock-password", password)) {
        co_return Usage;
    }
    co_await access_.load();
    const bool stored = co_await access_.localSettings().setUnlockPassword(*password);
    if (!stored) {
        err_ << "The unlock password could not be stored in " << access_.dataDir() << ".\n";
        co_return NotStored;
    }
    out_ << "The unlock password is stored.\n";
    co_return Ready;
}

std::optional<QString> InstallerCommands::readPassword(std::FILE* in, QTextStream& prompt) {
    // Lives until the function returns, so the echo stays off for the whole line and comes back on
    // every way out.
    const EchoOff echoOff(in);
    if (echoOff.terminal()) {
        prompt << "Password: ";
        // The stream buffers its text; without the flush the prompt could appear only after the
        // password was typed.
        prompt.flush();
    }
    // Kept as an int so that EOF stays distinct from every byte value. Input that ends at once
    // gives nothing, while a lone line end gives an empty password; refusesPassword() tells the
    // two apart.
    int c = std::fgetc(in);
    if (c == EOF) {
        return std::nullopt;
    }
    QByteArray line;
    for (; c != EOF && c != '\n'; c = std::fgetc(in)) {
        if (line.size() < maxPasswordBytes) {
            line.append(static_cast<char>(c));
        }
    }
    // Piped text may have Windows line ends: "abc\r\n" gives "abc". Just one carriage return is
    // removed.
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    if (echoOff.terminal()) {
        // The Enter key was not shown either.
        prompt << '\n';
        prompt.flush();
    }
    return QString::fromUtf8(line);
}

QCoro::Task<int> InstallerCommands::check(bool withData) {
    co_await access_.load();
    const auto record = access_.localSettings().selectedControllerInfo();
    // No stored record and a controller that cannot be created from it end the same way.
    if (!record || !access_.createController(
                       std::make_shared<CommandHandler>(access_, text(*record, "user")))) {
        err_ << "No controller is stored; run provision first.\n";
        co_return Usage;
    }
    const std::shared_ptr<ZelvoController> controller = access_.current();
    const bool ready = co_await controller->login(text(*record, "user"), text(*record, "passwd"));
    if (!ready) {
        // The reason is read from the cell after the failed login, and no data is asked for.
        out_ << "Logged out: " << printable(access_.cells().logoutReason()->value()) << '\n';
        co_return LoggedOut;
    }
    const ZelvoControllerIdentity& identity = controller->identity();
    out_ << "Controller: " << printable(identity.name) << " (" << printable(identity.model) << ' '
         << printable(identity.version) << ", " << printable(identity.macaddr) << ", "
         << (controller->activeConnection() == nullptr ? QStringLiteral("no connection")
             : controller->activeConnection()->kind() == ZelvoWs::Kind::Local
                 ? QStringLiteral("local")
                 : QStringLiteral("cloud"))
         << ")\n";
    out_ << "Account class: " << printable(controller->accountClass()) << '\n';
    const std::array<QLatin1StringView, 5> documents{
        CellName::layoutSettings, CellName::buildingSettings, CellName::energySettings,
        CellName::carbonSettings, CellName::waterSettings};
    for (const QLatin1StringView name : documents) {
        out_ << "Document " << name << ": "
             << (access_.cells().contains(name) ? "found" : "missing") << '\n';
    }
    out_ << "Points: " << controller->api().points().pointIdList().size() << '\n';
    if (withData) {
        // Awaited one after the other, unlike the dashboard's own load, which starts them
        // together. They must finish before printDataSets(), which only reads cells.
        co_await DashboardData::getWaterData(access_);
        co_await DashboardData::getEnergyData(access_);
        co_await DashboardData::getIaq(access_);
        printDataSets();
    }
    controller->logout();
    co_return Ready;
}

void InstallerCommands::printDataSets() {
    for (const DataSetTable::DataSet& set : DataSetTable::rows) {
        const auto cell = access_.cells().find<JsonSnapshot>(set.cell);
        // A data set that was never published is printed as "0 points, total 0.00", so the output
        // has a line for every row of the table.
        const Json series = cell && cell->value() ? *cell->value() : Json::object();
        // The count covers the top level only, while total() goes through all levels: {"a": [1,
        // 2]} prints 1 points, total 3.00.
        out_ << set.cell << ": " << series.size() << " points, total "
             << QString::number(total(series), 'f', 2) << '\n';
    }
    const auto rooms = access_.cells().find<QStringList>(CellName::airQualityRooms);
    out_ << CellName::airQualityRooms << ": "
         << (rooms ? rooms->value().join(QLatin1Char(' ')) : QString()) << '\n';
}

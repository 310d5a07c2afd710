/*
 * Wraps the controller's request and reply pairs in coroutines that return plain values. Each
 * request is sent with sendSync(), and its reply is checked by commandReply(), dataReply() or
 * functionReply(), so a refusal becomes false, nullopt or an empty object instead of an exception.
 * Some requests depend on the account and are not sent without the right. The energy methods also
 * lay the replies over zero-filled tables, so a chart has an entry for each requested point. Room
 * data is kept in rooms_ between calls.
 */
#include "session/controller_api.h"

#include "crypto/packet_codec.h"
#include "session/zelvo_controller.h"
#include "state/shown_limits.h"

#include <QDate>
#include <QPointer>

namespace {

using PacketCodec::messageData;
using PacketCodec::messageWord;

// Only an explicit "NG" counts as a refusal; a reply without a result passes.
bool isNg(const Json& data) {
    return JsonValue::text(data, "result") == QLatin1StringView("NG");
}

Json pointList(const QStringList& points) {
    Json list = Json::array();
    for (const QString& point : points) {
        list.push_back(JsonValue::toStd(point));
    }
    return list;
}

// Each point gets its own copy of keys, so filling one point leaves the others at zero.
Json zeroFilled(const QStringList& points, const Json& keys) {
    Json result = Json::object();
    for (const QString& point : points) {
        result[JsonValue::toStd(point)] = keys;
    }
    return result;
}

} // namespace

ControllerApi::ControllerApi(ZelvoController& controller) : controller_(controller) {}

void ControllerApi::setAccount(QString accountClass, Json functions) {
    accountClass_ = std::move(accountClass);
    // functions_ is kept an object in every case, so that hasFunction() can search it by name.
    functions_ = functions.is_object() ? std::move(functions) : Json::object();
}

bool ControllerApi::hasFunction(const char* name) const {
    const auto it = functions_.find(name);
    // Only a JSON true grants the function; 1 or "true" does not.
    return it != functions_.end() && it->is_boolean() && it->get<bool>();
}

// For commands whose reply carries no needed data. The reply must repeat the command's word, must
// not be "NG" and must not be an object whose first key is "error".
bool ControllerApi::commandReply(const Json& reply, const QString& word) {
    const QString replyWord = messageWord(reply);
    if (replyWord == QLatin1StringView("fail") || replyWord != word) {
        return false;
    }
    const Json& data = messageData(reply);
    if (isNg(data)) {
        return false;
    }
    return !(data.is_object() && !data.empty() && data.begin().key() == "error");
}

// Callers get an object in every case, so they can call find() without a type check. An empty one
// may mean a refusal, a foreign reply or simply no data.
Json ControllerApi::dataReply(const Json& reply, const QString& word) {
    const Json& data = messageData(reply);
    if (messageWord(reply) != word || !data.is_object() || isNg(data)) {
        return Json::object();
    }
    return data;
}

// The reply to a "data" request holds a second message inside. Its word must be the one that was
// asked for; the outer word is not checked.
Json ControllerApi::functionReply(const Json& reply, const QString& innerWord) {
    const Json& inner = messageData(reply);
    const Json& data = messageData(inner);
    if (messageWord(inner) != innerWord || !data.is_object() || isNg(data)) {
        return Json::object();
    }
    return data;
}

// The name is taken by value, as in the other coroutines here: a reference could dangle once the
// coroutine waits for the reply. A reply without "data" gives nullopt.
QCoro::Task<std::optional<Json>> ControllerApi::readJsonFile(QString name) {
    Json request = Json::array({"read_json", {{"name", JsonValue::toStd(name)}}});
    const Json reply = co_await controller_.sendSync(std::move(request));
    const Json data = dataReply(reply, QStringLiteral("read_json"));
    const auto document = data.find("data");
    if (document == data.end()) {
        co_return std::nullopt;
    }
    co_return *document;
}

QCoro::Task<bool> ControllerApi::saveJsonFile(QString name, Json document) {
    Json request = Json::object();
    request["name"] = JsonValue::toStd(name);
    request["data"] = std::move(document);
    Json message = Json::array({"save_json", std::move(request)});
    const Json reply = co_await controller_.sendSync(std::move(message));
    co_return commandReply(reply, QStringLiteral("save_json"));
}

QCoro::Task<std::optional<QString>> ControllerApi::loadImage(QString name) {
    // An empty name is answered here, without a request to the controller.
    if (name.isEmpty()) {
        co_return std::nullopt;
    }
    Json request = Json::array({"load_image", {{"name", JsonValue::toStd(name)}}});
    const Json reply = co_await controller_.sendSync(std::move(request));
    co_return JsonValue::text(dataReply(reply, QStringLiteral("load_image")), "data");
}

QCoro::Task<bool> ControllerApi::saveImage(QString name, QString image) {
    Json request = Json::object();
    request["name"] = JsonValue::toStd(name);
    request["data"] = JsonValue::toStd(image);
    Json message = Json::array({"save_image", std::move(request)});
    const Json reply = co_await controller_.sendSync(std::move(message));
    co_return commandReply(reply, QStringLiteral("save_image"));
}

QCoro::Task<Json> ControllerApi::getControllerInfo() {
    // Without admin rights the request is not sent, and the caller sees the same empty object as
    // after a refusal.
    if (!isAdmin()) {
        co_return Json::object();
    }
    Json request = Json::array({"get_controller_info"});
    const Json reply = co_await controller_.sendSync(std::move(request));
    co_return dataReply(reply, QStringLiteral("get_controller_info"));
}

QCoro::Task<Json> ControllerApi::getPointList() {
    if (!isAdmin()) {
        co_return Json::object();
    }
    Json request = Json::array({"get_point_list"});
    const Json reply = co_await controller_.sendSync(std::move(request));
    co_return dataReply(reply, QStringLiteral("get_point_list"));
}

QCoro::Task<Json> ControllerApi::functionRequest(QString innerWord, Json parameters) {
    Json inner = Json::array({JsonValue::toStd(innerWord)});
    // JSON null means no parameters: "oldest_meter" goes out as ["data", ["oldest_meter"]], with
    // no second element.
    if (!parameters.is_null()) {
        inner.push_back(std::move(parameters));
    }
    Json request = Json::array({"data", std::move(inner)});
    const Json reply = co_await controller_.sendSync(std::move(request));
    co_return functionReply(reply, innerWord);
}

// Gives 24 values per point, beginning with the given hour. The hour should lie in 0 to 23,
// because it is used to index the received list.
QCoro::Task<Json> ControllerApi::get24hEnergyData(int year, int month, int day, int hour,
                                                  QStringList points) {
    Json result = zeroFilled(points, Json(std::vector<double>(24, 0.0)));
    if (!hasFunction("energy_graph")) {
        co_return Json::object();
    }
    Json request = Json::object();
    request["year"] = year;
    request["month"] = month;
    request["day"] = day;
    request["hour"] = hour;
    request["points"] = pointList(points);
    const Json reply = co_await functionRequest(QStringLiteral("get24h_meter"), std::move(request));
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) {
        // A failed request gives zero curves, unlike the monthly and yearly methods, which return
        // an empty object.
        co_return result;
    }
    for (auto& [point, values] : result.items()) {
        const auto received = data->find(point);
        // A list of any other length cannot be matched to the hours, so the point keeps its zeros.
        if (received == data->end() || !received->is_array() || received->size() != 24) {
            continue;
        }
        for (int i = 0; i < 24; ++i) {
            // The received list is turned so that it starts at hour. With hour 22, result 0 and 1
            // come from places 22 and 23, result 2 from place 0 and result 23 from place 21.
            const Json& value = (*received)[static_cast<size_t>((hour + i) % 24)];
            values[static_cast<size_t>(i)] = value.is_number() ? value.get<double>() : 0.0;
        }
    }
    co_return result;
}

// The end day is left out: 2024-02-28 to 2024-03-01 gives 20240228 and 20240229. An invalid date,
// or an end that is not after the start, gives no keys.
Json ControllerApi::dailyKeys(int fy, int fm, int fd, int ty, int tm, int td) {
    Json keys = Json::object();
    const QDate to(ty, tm, td);
    for (QDate day(fy, fm, fd); day.isValid() && to.isValid() && day < to; day = day.addDays(1)) {
        keys[day.toString(QStringLiteral("yyyyMMdd")).toStdString()] = 0;
    }
    return keys;
}

// Here the end month is included. A start on the 16th or later skips to the next month: from
// 2024-01-16 to March gives 202402 and 202403, while from 2024-01-15 the keys begin with 202401.
Json ControllerApi::monthlyKeys(int fy, int fm, int fd, int ty, int tm) {
    Json keys = Json::object();
    QDate month(fy, fm, 1);
    if (fd >= 16) {
        month = month.addMonths(1);
    }
    const QDate last(ty, tm, 1);
    for (; month.isValid() && last.isValid() && month <= last; month = month.addMonths(1)) {
        keys[month.toString(QStringLiteral("yyyyMM")).toStdString()] = 0;
    }
    return keys;
}

// Lays the received values over the zeros. Points that were not requested are ignored, but within
// a requested point each received key is taken over as it is, even one outside the prepared keys.
Json ControllerApi::fillFromReply(Json result, const Json& reply) {
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) {
        return result;
    }
    // entries refers into result, so the assignments below change the table that is returned.
    for (auto& [point, entries] : result.items()) {
        const auto received = data->find(point);
        if (received == data->end() || !received->is_object()) {
            continue;
        }
        for (const auto& [key, value] : received->items()) {
            entries[key] = value;
        }
    }
    return result;
}

QCoro::Task<Json> ControllerApi::getMonthlyEnergyData(int fy, int fm, int fd, int ty, int tm,
                                                      int td, QStringList points) {
    if (!hasFunction("energy_graph")) {
        co_return Json::object();
    }
    // One key per day of the window, matching the daily values that are requested below.
    Json result = zeroFilled(points, dailyKeys(fy, fm, fd, ty, tm, td));
    Json window = {{"fy", fy}, {"fm", fm}, {"fd", fd}, {"ty", ty}, {"tm", tm}, {"td", td}};
    window["points"] = pointList(points);
    const Json reply = co_await functionRequest(QStringLiteral("daily_meter"), std::move(window));
    // An empty object tells the caller that the request failed. A reply that has content but no
    // usable "data" gives the zero table instead.
    if (reply.empty()) {
        co_return Json::object();
    }
    co_return fillFromReply(std::move(result), reply);
}

QCoro::Task<Json> ControllerApi::getYearlyEnergyData(int fy, int fm, int fd, int ty, int tm, int td,
                                                     QStringList points) {
    if (!hasFunction("energy_graph")) {
        co_return Json::object();
    }
    // One key per month. The window sent to the controller still carries the exact days, td
    // included, which the keys do not use.
    Json result = zeroFilled(points, monthlyKeys(fy, fm, fd, ty, tm));
    Json window = {{"fy", fy}, {"fm", fm}, {"fd", fd}, {"ty", ty}, {"tm", tm}, {"td", td}};
    window["points"] = pointList(points);
    const Json reply = co_await functionRequest(QStringLiteral("monthly_meter"), std::move(window));
    if (reply.empty()) {
        co_return Json::object();
    }
    co_return fillFromReply(std::move(result), reply);
}

QCoro::Task<std::optional<qint64>> ControllerApi::getOldestEnergy() {
    if (!hasFunction("energy_graph")) {
        co_return std::nullopt;
    }
    // nullopt stands for both a missing right and a reply without an integer "date".
    const Json reply = co_await functionRequest(QStringLiteral("oldest_meter"), Json());
    co_return JsonValue::integer(reply, "date");
}

QCoro::Task<QStringList> ControllerApi::loadRoomIaqData() {
    QPointer<ZelvoController> controller(&controller_);
    const auto document = co_await readJsonFile(QString(iaqDocument));
    // The controller may be gone after the wait; then no member of this object is touched any
    // more.
    if (!controller) {
        co_return QStringList();
    }
    // A failed read is passed on as JSON null, which empties rooms_ instead of keeping the old
    // rooms.
    co_return takeRoomIaqData(document.value_or(Json()));
}

// Replaces all rooms at once and returns their keys in the order in which rooms_ lists them.
QStringList ControllerApi::takeRoomIaqData(const Json& document) {
    rooms_ = iaqRooms(document, points_);
    QStringList keys;
    for (const auto& [key, room] : rooms_.items()) {
        keys.append(JsonValue::fromStd(key));
    }
    return keys;
}

// Numbers the rooms in document order, so two rooms become "iaq1" and "iaq2". A key therefore
// belongs to one document only: if the first room is removed, the second one becomes "iaq1" at the
// next load.
Json ControllerApi::iaqRooms(const Json& document, const PointStatusTable& points) {
    Json rooms = Json::object();
    if (!document.is_object()) {
        return rooms;
    }
    int counter = 1;
    for (const auto& [room, entries] : document.items()) {
        if (rooms.size() == std::size_t(ShownLimits::rooms)) {
            break;
        }
        Json collected = Json::object();
        // A room whose entries are no list is still kept, with no points, and takes up a number.
        if (entries.is_array()) {
            for (const Json& entry : entries) {
                // Counts accepted points only; entries that were skipped do not use up the limit.
                if (collected.size() == std::size_t(ShownLimits::roomPoints)) {
                    break;
                }
                const auto id = JsonValue::text(entry, "id");
                // Points that are not in the given table are left out, as are entries without an
                // id.
                if (!id || !points.contains(*id)) {
                    continue;
                }
                // The order is fixed, yellow before red, and a missing threshold becomes null: a
                // yellow of 800 alone gives [800, null]. An id that appears twice keeps the later
                // thresholds.
                collected[JsonValue::toStd(*id)] =
                    Json::array({entry.value("threshold_yellow", Json()),
                                 entry.value("threshold_red", Json())});
            }
        }
        const std::string key = "iaq" + std::to_string(counter++);
        // Only the shown name is cut. Rooms whose names become equal by this stay apart through
        // their keys.
        const QString name = ShownLimits::cut(JsonValue::fromStd(room), ShownLimits::name);
        rooms[key] = {{"name", JsonValue::toStd(name)}, {"data", std::move(collected)}};
    }
    return rooms;
}

// Looks in the rooms of the last load and returns a copy, which stays usable when rooms_ is
// replaced.
std::optional<Json> ControllerApi::roomIaqData(const QString& key) const {
    const auto it = rooms_.find(JsonValue::toStd(key));
    if (it == rooms_.end()) {
        return std::nullopt;
    }
    return *it;
}

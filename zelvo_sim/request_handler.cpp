/*
 * Maps a request [word, data] to a reply that begins with the same word. login() stands apart: it
 * yields the reply and, on success, a SessionLogin, which later calls to answer() need for the
 * user's class and rights. answer() dispatches on the word to the services, and whatever is
 * unknown, not permitted or switched to fail ends in ng(). The services are borrowed through
 * pointers and must outlive the handler.
 */
#include "request_handler.h"

#include <array>
#include <string_view>

namespace {

// Their replies are told apart by the first item of the data element.
constexpr std::array<std::string_view, 12> featureWords{
    "schedule", "interlock", "scene", "group", "changeover", "ppd",
    "bill",     "data",      "fm",    "rt_en", "grctrl",     "unit_manage"};

bool isFeatureWord(const std::string& word) {
    for (const std::string_view feature : featureWords) {
        if (word == feature) {
            return true;
        }
    }
    return false;
}

// Gives a null value when there is no data element, so callers can look up members without
// checking first. The result otherwise refers into the message and must not outlive it.
const Json& dataOf(const Json& message) {
    static const Json none;
    return message.is_array() && message.size() > 1 ? message[1] : none;
}

// An empty string means that there is no usable word; answer() turns that into NG.
std::string wordOf(const Json& message) {
    return message.is_array() && !message.empty() && message[0].is_string()
               ? message[0].get<std::string>()
               : std::string();
}

Json named(const QString& name, const char* result) {
    return Json{{"name", JsonValue::toStd(name)}, {"result", result}};
}

} // namespace

// The meters pointer is dereferenced here, so it must be set before construction.
RequestHandler::RequestHandler(Services services)
    : m_services(services), m_meterRequests(*services.meters) {}

Json RequestHandler::ng(const Json& message) {
    const std::string word = wordOf(message);
    const Json& data = dataOf(message);
    // For a feature word the inner word moves into the reply: ["scene", ["x", 1]] is answered with
    // "scene" and the NG data built for "x". Data that does not start with a string gets the
    // general form below.
    if (isFeatureWord(word) && data.is_array() && !data.empty() && data[0].is_string()) {
        return Json::array({word, MeterRequests::ng(data[0].get<std::string>())});
    }
    Json reply = Json::object();
    if (const std::optional<QString> name = JsonValue::text(data, "name")) {
        reply["name"] = JsonValue::toStd(*name);
    }
    reply["result"] = "NG";
    return Json::array({word, reply});
}

RequestHandler::LoginOutcome RequestHandler::login(const Json& message) const {
    const Json& data = dataOf(message);
    FaultSwitches& faults = *m_services.faults;
    // This fault answers before the accounts are consulted, and no SessionLogin is returned.
    if (faults.answersNg(QStringLiteral("login"))) {
        return {Json::array({"login", Json{{"result", "NG"}}}), std::nullopt};
    }
    const QString name = JsonValue::text(data, "name").value_or(QString());
    QString result =
        m_services.accounts->check(name, JsonValue::text(data, "passwd").value_or(QString()));
    // A forced result replaces the outcome of the account check in both directions.
    if (!faults.loginResult().isEmpty()) {
        result = faults.loginResult();
    }
    const AccountBook::Account* found = m_services.accounts->find(name);
    // The account is required even when the result is "OK", because a forced result says nothing
    // about whether the name exists and the reply is filled from the account.
    if (result != QLatin1String("OK") || found == nullptr) {
        return {Json::array({"login", Json{{"result", JsonValue::toStd(result)}}}), std::nullopt};
    }
    const AccountBook::Account& account = *found;
    // The right to energy graphs comes from the account, the wish for zip from the request; either
    // counts as false when absent or not a boolean.
    SessionLogin login{name, account.accountClass,
                       JsonValue::boolean(account.functions, "energy_graph").value_or(false),
                       JsonValue::boolean(data, "zip").value_or(false)};
    const ControllerIdentity& identity = *m_services.identity;
    Json reply{{"result", "OK"},
               {"model", JsonValue::toStd(identity.model)},
               {"ver", JsonValue::toStd(identity.version)},
               {"name", JsonValue::toStd(identity.name)},
               {"class", JsonValue::toStd(account.accountClass)},
               {"functions", account.functions},
               {"time", SimClock::timeData(m_services.clock->now())},
               {"temp_unit", "C"}};
    return {Json::array({"login", std::move(reply)}), std::move(login)};
}

Json RequestHandler::answer(const Json& message, const SessionLogin& login) {
    const std::string word = wordOf(message);
    // The fault check comes before the dispatch, so a switched-off word fails for each user class
    // alike.
    if (word.empty() || m_services.faults->answersNg(JsonValue::fromStd(word))) {
        return ng(message);
    }
    const Json& data = dataOf(message);
    const bool admin = login.accountClass == QLatin1String("Admin");
    if (word == "mplist") {
        return Json::array({word, m_services.points->points()});
    }
    if (word == "read_json") {
        return Json::array({word, readJson(data)});
    }
    if (word == "save_json") {
        return Json::array({word, saveJson(data)});
    }
    if (word == "load_image") {
        return Json::array({word, loadImage(data)});
    }
    if (word == "save_image") {
        return Json::array({word, saveImage(data)});
    }
    // For users of another class the condition fails and the request runs on to the final NG, just
    // like an unknown word.
    if (word == "get_controller_info" && admin) {
        return Json::array({word, m_services.identity->controllerInfo()});
    }
    if (word == "get_point_list" && admin) {
        return Json::array({word, m_services.points->points()});
    }
    // This supplies the reply alone; nothing about the session is changed here.
    if (word == "logout") {
        return Json::array({word, Json{{"result", "OK"}}});
    }
    if (word == "data") {
        return meterData(message, login);
    }
    return ng(message);
}

// A missing name is looked up as an empty string, and the name is repeated in the reply whether or
// not the document was found.
Json RequestHandler::readJson(const Json& data) const {
    const QString name = JsonValue::text(data, "name").value_or(QString());
    const std::optional<Json> document = m_services.documents->readDocument(name);
    if (!document) {
        return named(name, "NG");
    }
    Json reply = named(name, "OK");
    reply["data"] = *document;
    return reply;
}

Json RequestHandler::saveJson(const Json& data) {
    const QString name = JsonValue::text(data, "name").value_or(QString());
    const auto document = data.is_object() ? data.find("data") : data.end();
    // The tests run from left to right: the iterator is dereferenced once it is known to point at
    // a member, and the store is called last, for an object document. A list or a text as "data"
    // is answered NG without reaching the store.
    const bool saved = data.is_object() && document != data.end() && document->is_object() &&
                       m_services.documents->saveDocument(name, *document);
    return named(name, saved ? "OK" : "NG");
}

Json RequestHandler::loadImage(const Json& data) const {
    const QString name = JsonValue::text(data, "name").value_or(QString());
    const std::optional<QString> image = m_services.documents->loadImage(name);
    if (!image) {
        return named(name, "NG");
    }
    Json reply = named(name, "OK");
    reply["data"] = JsonValue::toStd(*image);
    return reply;
}

Json RequestHandler::saveImage(const Json& data) {
    const QString name = JsonValue::text(data, "name").value_or(QString());
    const std::optional<QString> image = JsonValue::text(data, "data");
    // Without a text under "data" the store is not called.
    const bool saved = image && m_services.documents->saveImage(name, *image);
    return named(name, saved ? "OK" : "NG");
}

// Needs both a first data item that is a string and the energy graph right from login.
Json RequestHandler::meterData(const Json& message, const SessionLogin& login) const {
    const Json& data = dataOf(message);
    const bool known = data.is_array() && !data.empty() && data[0].is_string();
    if (!known || !login.energyGraph ||
        m_services.faults->answersNg(JsonValue::fromStd(data[0].get<std::string>()))) {
        return ng(message);
    }
    return Json::array({"data", m_meterRequests.answer(data, m_services.clock->now())});
}

/*
 * Leads a session from the login reply to the ready state. After a good login it asks for the
 * point list, then for the layout, building, energy, carbon and water documents, where each reply
 * triggers the next request, so one request of this chain is open at a time. The documents are
 * published as named cells, and the water document starts the watchdog and ends the preparation. A
 * returned state replaces the current one; nullptr keeps it.
 */
#include "session/command_handler.h"

#include "state/cell_names.h"
#include "state/global_access.h"
#include "session/session_timings.h"
#include "session/state_loggingin.h"
#include "session/state_logout.h"
#include "session/state_preparing.h"
#include "session/state_ready.h"
#include "session/time_watchdog.h"
#include "session/zelvo_controller.h"

namespace {

// Expects a packet with its body at index 2. A body of the word alone gives JSON null, which is
// static so that the returned reference stays valid.
const Json& messageData(const Json& packet) {
    static const Json none;
    return packet[2].size() > 1 ? packet[2][1] : none;
}

// A word that is not a string becomes empty and so matches no branch of the callers.
QString messageWord(const Json& packet) {
    return packet[2][0].is_string() ? JsonValue::fromStd(packet[2][0].get<std::string>())
                                    : QString();
}

// A reply without "data" publishes an empty object, so the cell is still set and its readers get a
// document.
void publish(QLatin1StringView name, const Json& data) {
    const auto document = data.is_object() ? data.find("data") : data.end();
    Json value = document != data.end() ? *document : Json::object();
    GlobalAccess::rsys().setProvider(
        name, StateCell<JsonSnapshot>::of(JsonValue::snapshot(std::move(value))));
}

} // namespace

CommandHandler::CommandHandler(QString loginName, LoginErrorHandler showLoginError, QObject* parent)
    : ConnectionProcess(parent), loginName_(std::move(loginName)),
      showLoginError_(std::move(showLoginError)) {}

// Does not wait: the reply comes back as a "read_json" packet to dispatch_in_preparing(), which
// tells the documents apart by name.
void CommandHandler::requestDocument(ZelvoController& controller, const QString& name) {
    controller.send(Json::array({"read_json", {{"name", JsonValue::toStd(name)}}}));
}

// Three outcomes: "OK" starts the preparation, an account error ends in the logout state, and
// anything else, a missing result included, leads to a delayed new login.
ZelvoConnectionState* CommandHandler::login(ZelvoController& controller, const Json& packet) {
    const QString result = JsonValue::text(messageData(packet), "result").value_or(QString());
    if (result == QLatin1StringView("OK")) {
        controller.loggedin(packet);
        controller.send(Json::array({"mplist"}));
        return new StatePreparing(controller);
    }
    static const QStringList accountErrors{
        QStringLiteral("wrong_passwd"), QStringLiteral("no_acname"), QStringLiteral("access_limit"),
        QStringLiteral("block_period")};
    if (accountErrors.contains(result)) {
        // The handler is empty for pages that show nothing, and calling an empty std::function
        // would throw.
        if (showLoginError_) {
            showLoginError_(result);
        }
        controller.closeConnection(result);
        return new StateLogout(controller);
    }
    auto* next = new StateLoggingin(controller, 5);
    return next->delayLogin(SessionTimings::reconnectAfterClose());
}

// Moves the chain one step per reply. A "read_json" reply with an unknown name changes nothing,
// and the preparation goes on waiting.
ZelvoConnectionState* CommandHandler::dispatch_in_preparing(ZelvoController& controller,
                                                            const Json& packet) {
    const QString word = messageWord(packet);
    const Json& data = messageData(packet);
    // A drop here starts over with a new login, so the point list and all documents are asked for
    // again.
    if (word == QLatin1StringView("connection_closed")) {
        auto* next = new StateLoggingin(controller, 5);
        return next->delayLogin(SessionTimings::reconnectAfterDrop());
    }
    if (word == QLatin1StringView("mplist")) {
        // The points are created before the first document is requested, so they exist when the
        // documents arrive.
        controller.createPointList(data);
        requestDocument(controller, layoutDocument());
    } else if (word == QLatin1StringView("read_json")) {
        const QString name = JsonValue::text(data, "name").value_or(QString());
        if (name == layoutDocument()) {
            // A layout the controller cannot read is left unpublished.
            if (JsonValue::text(data, "result") == QLatin1StringView("OK")) {
                publish(CellName::layoutSettings, data);
            }
            // Asked for even when the layout was refused; otherwise the chain would stop here.
            requestDocument(controller, buildingDocument());
        } else if (name == buildingDocument()) {
            publish(CellName::buildingSettings, data);
            requestDocument(controller, energyDocument());
        } else if (name == energyDocument()) {
            publish(CellName::energySettings, data);
            requestDocument(controller, carbonDocument());
        } else if (name == carbonDocument()) {
            publish(CellName::carbonSettings, data);
            requestDocument(controller, waterDocument());
        } else if (name == waterDocument()) {
            publish(CellName::waterSettings, data);
            // The last document: the watchdog starts only now, when the session is complete.
            TimeWatchdog::instance().start(controller);
            return new StateReady(controller);
        }
    } else if (word == QLatin1StringView("cos")) {
        // Events are taken in during the preparation too, so changes that arrive between the
        // documents are not lost.
        controller.cos(data);
    }
    return nullptr;
}

ZelvoConnectionState* CommandHandler::dispatch_in_ready(ZelvoController& controller,
                                                        const Json& packet) {
    if (messageWord(packet) == QLatin1StringView("time")) {
        controller.dateTimeInfo().set(messageData(packet));
        // Each "time" packet starts the watchdog again, after the new time has been stored.
        TimeWatchdog::instance().start(controller);
        return nullptr;
    }
    return ConnectionProcess::dispatch_in_ready(controller, packet);
}
